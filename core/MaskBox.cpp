#include "core/MaskBox.h"

namespace {

// "##/##/####" in Qt's mask language: "0" a digit that may stay blank, other
// characters literal (escaped), blanks shown as "_".
QString qtMaskOf(const QString& mask)
{
    QString out;
    for (const QChar c : mask) {
        if (c == u'#')
            out += u'0';
        else
            out += u'\\' + QString(c);
    }
    return out + QStringLiteral(";_");
}

} // namespace

MaskBox::MaskBox(const QString& mask, QWidget* parent)
    : QLineEdit(parent), mask_(mask)
{
    setInputMask(qtMaskOf(mask_));
    setAcceptDrops(false);
}

QString MaskBox::Text() const
{
    // displayText() shows every blank position with the blank character.
    QString t = displayText();
    if (t.size() < mask_.size())
        t = emptyText();
    return t;
}

void MaskBox::setMaskText(const QString& text)
{
    if (text.isEmpty()) {
        setText(QString());
        return;
    }
    // Blank positions given as "_" stay blank.
    QString t = text;
    t.replace(u'_', u' ');
    setText(t);
}

bool MaskBox::isComplete() const
{
    return !Text().contains(u'_');
}

QString MaskBox::emptyText() const
{
    QString t = mask_;
    t.replace(u'#', u'_');
    return t;
}
