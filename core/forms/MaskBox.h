#pragma once
// The mask box: a line edit with a fixed mask whose text reads exactly as the
// windows expect, "_" in every empty position: "__/__/____" for a date
// ("##/##/####"), "__-__-___" for an account code ("##-##-###"). Only digits
// can fill a "#" position.

#include <QLineEdit>

class MaskBox : public QLineEdit {
    Q_OBJECT
public:
    static constexpr const char* DateMask = "##/##/####";
    static constexpr const char* CodeMask = "##-##-###";

    explicit MaskBox(const QString& mask = QString::fromLatin1(DateMask), QWidget* parent = nullptr);

    QString mask() const { return mask_; }
    // The text with "_" in every unfilled position.
    QString Text() const;
    // Sets the text; positions it does not fill stay "_". An empty text clears the box.
    void setMaskText(const QString& text);
    void clearMask() { setMaskText(QString()); }
    // True when no position holds "_".
    bool isComplete() const;
    // The empty text of the mask ("__/__/____").
    QString emptyText() const;

private:
    QString mask_;
};
