/*
 * Builds the house-styled controls and lines up buttons. Each factory creates a child of `parent`,
 * sets its object name and look, and returns it, leaving its geometry to the caller. FitFieldLabel
 * adjusts a label already placed. CentreButtons moves only the left edges of buttons already
 * sized, reading widths and writing positions through Twips.
 */
#include "core/forms/FormKit.h"

#include "core/forms/Chrome.h"
#include "core/forms/MaskBox.h"

#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

QFrame* MakeFrame(QWidget* parent, const QString& name, bool border)
{
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    if (border)
        f->setStyleSheet(QStringLiteral("QFrame#%1 { border: 1px solid rgb(1,124,106); }").arg(name));
    return f;
}

QPushButton* MakePictureButton(QWidget* parent, const QString& name, const QString& face)
{
    auto* b = new QPushButton(face, parent);
    b->setObjectName(name);
    // Not auto-default, so taking the focus in a dialog does not make it the button that Enter
    // presses.
    b->setAutoDefault(false);
    b->setStyleSheet(QStringLiteral(
        "QPushButton { background: rgb(1,124,106); color: white; font-weight: bold; border: 1px solid rgb(0,80,68); }"
        "QPushButton:focus { border: 2px solid black; }"
        "QPushButton:pressed { background: rgb(0,90,76); }"
        "QPushButton:disabled { background: rgb(150,170,165); }"));
    return b;
}

QLabel* MakeFieldLabel(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setStyleSheet(QStringLiteral("font-weight: bold;"));
    return l;
}

void FitFieldLabel(QLabel* label)
{
    // The bold of its style sheet is in its font once polished.
    label->ensurePolished();
    const QMargins m = label->contentsMargins();
    // The text's advance, plus the contents margins and the margin on both sides.
    const int needed = label->fontMetrics().horizontalAdvance(label->text()) + m.left() + m.right()
                       + 2 * label->margin();
    const QRect r = label->geometry();
    if (needed > r.width())
        label->setGeometry(r.right() + 1 - needed, r.y(), needed, r.height());
}

QLabel* MakeTitle(QWidget* parent, const QString& name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    l->setFont(f);
    return l;
}

MaskBox* MakeMask(QWidget* parent, const QString& name, const char* mask)
{
    auto* m = new MaskBox(QString::fromLatin1(mask), parent);
    m->setObjectName(name);
    return m;
}

QComboBox* MakeCombo(QWidget* parent, const QString& name, bool editable)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(editable);
    // NoInsert keeps Enter in an editable list from appending the typed text to its items.
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

void CentreButtons(QWidget* frame, QPushButton* first, QPushButton* second, int gapTwips)
{
    const int f = Twips::width(frame);
    const int a = Twips::width(first);
    const int b = Twips::width(second);
    // Frame 4000, buttons 1200 each, gap 120: the first goes to (4000-2400-120)/2 = 740 and the
    // second to (4000+1200-1200+120)/2 = 2060, which is 740+1200+120.
    Twips::setLeft(first, (f - a - b - gapTwips) / 2);
    Twips::setLeft(second, (f + a - b + gapTwips) / 2);
}

void CentreButtons(QWidget* frame, QPushButton* first, QPushButton* second, QPushButton* third, int gapTwips)
{
    const int f = Twips::width(frame);
    const int a = Twips::width(first);
    const int b = Twips::width(second);
    const int c = Twips::width(third);
    // The row's left edge is computed once; each later button starts after its predecessor plus
    // one gap.
    const int left = (f - a - b - c - 2 * gapTwips) / 2;
    Twips::setLeft(first, left);
    Twips::setLeft(second, left + a + gapTwips);
    Twips::setLeft(third, left + a + gapTwips + b + gapTwips);
}
