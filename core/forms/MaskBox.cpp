#include "core/forms/MaskBox.h"

#include <QValidator>

namespace {

// The mask's digit positions take any Unicode digit; the windows read the
// text as ASCII digits, so other digits are refused (typed, pasted or set).
class AsciiDigitsOnly : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        for (const QChar c : input)
            if (c.isNumber() && (c < u'0' || c > u'9'))
                return Invalid;
        return Acceptable;
    }
};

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
    setValidator(new AsciiDigitsOnly(this));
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
    // Blank positions given as "_" stay blank, and so do digits that are
    // not ASCII.
    QString t = text;
    for (QChar& c : t)
        if (c == u'_' || (c.isNumber() && (c < u'0' || c > u'9')))
            c = u' ';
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
