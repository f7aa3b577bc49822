#pragma once

#include <QLabel>
#include <QString>

// A shortcut label of the main window's side panel: a caption on the panel
// that runs a menu item's handler when clicked.
class ShortcutLabel : public QLabel {
    Q_OBJECT
public:
    ShortcutLabel(const QString& text, QWidget* parent);

    // Pixels left of the caption.
    static constexpr int TextMargin = 5;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    bool pressed_ = false;
    bool hover_ = false;
};
