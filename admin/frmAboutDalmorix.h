#pragma once
// The About box "Dalmorix": one fixed picture (the logo, the developer and
// contact lines of the settings, the product's title) with a small OK
// picture that closes it. Shown modal to the whole program.

#include "core/forms/SingleWindow.h"

#include <QImage>
#include <QLabel>
#include <QWidget>

namespace AboutText {
inline const QString Caption = QStringLiteral("Dalmorix");
inline const QString ProductTitle = QStringLiteral("KORVANT ZERBANO");
inline const QString ProductSubtitle = QStringLiteral("Accounts, Travel Registers and Spare Parts");
} // namespace AboutText

// A picture box that acts on a click.
class PictureBox : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();
protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};

class frmAboutDalmorix : public QWidget, public SingleWindow<frmAboutDalmorix> {
    Q_OBJECT
public:
    // The picture's fixed size in pixels.
    static constexpr int PictureWidth = 796;
    static constexpr int PictureHeight = 424;

    PictureBox* cmdOk;

    // The picture the box shows: drawn once from the logo and the settings.
    static QImage Picture();

    void Form_Activate() {}
    // Unloads the box.
    void cmdOk_Click();

protected:
    void paintEvent(class QPaintEvent* e) override;
    void keyPressEvent(class QKeyEvent* e) override;

private:
    frmAboutDalmorix();
    friend SingleWindow<frmAboutDalmorix>;
    QImage picture_;
};

// ABOUT DALMORIX (F1, the HELP / ABOUT label): the box, modal, in front.
void ShowAbout();
