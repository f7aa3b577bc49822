/*
 * Builds and runs the window shared by the registers. buildFrames lays out the title, fields,
 * buttons and grid in twips from a Design and keeps that Design in design_, so it must run before
 * the row builders, tabThrough, loadFrames and bindRegister. The row builders then add
 * caption-and-box pairs under the record box. Each button's Check runs before its Click. Every
 * write goes through write, which calls a store hook, reports the outcome and, after a success or
 * a Gone or ChangedElsewhere refusal, drops the pick, rereads the grid and previews the next
 * number. The pick itself is held by the derived hooks.
 */
#include "services/RegisterWindow.h"

#include "core/forms/Chrome.h"
#include "core/forms/DateChecks.h"
#include "core/forms/DataGrid.h"
#include "core/forms/Events.h"
#include "core/forms/Fields.h"
#include "core/forms/FormKit.h"
#include "core/forms/MaskBox.h"
#include "core/forms/Seams.h"
#include "core/forms/TaskWindow.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

RegisterWindow::RegisterWindow(TaskWindow* window, Texts texts)
    : window_(window), texts_(std::move(texts))
{
}

void RegisterWindow::OpenIn(EntryMode mode)
{
    // Enter takes enterTitle and Modify takes modifyTitle; any other mode falls to deleteTitle.
    const QString& title = mode == EntryMode::Enter    ? texts_.enterTitle
                           : mode == EntryMode::Modify ? texts_.modifyTitle
                                                       : texts_.deleteTitle;
    // All three write buttons are passed in, so the mode can settle which of them shows.
    OpenInMode(window_, lblTitle, title, {cmdSave, cmdModify, cmdDelete}, mode);
}

void RegisterWindow::buildFrames(const Design& design, const QString& title)
{
    design_ = design;
    // For example, with titleHeight 600, firstRow 240, 8 rows and rowStep 400: fieldsTop is
    // 120+600+120 = 840, fieldsHeight is 240+3200+60 = 3500, buttonsTop is 840+3500+120 = 4460 and
    // outerHeight is 4460+780+120 = 5360.
    const int fieldsTop = Margin + design.titleHeight + 120;
    const int fieldsHeight = design.firstRow + design.rows * design.rowStep + 60;
    const int buttonsTop = fieldsTop + fieldsHeight + 120;
    const int outerHeight = buttonsTop + ButtonFrameHeight + Margin;
    // 120+5100+120 = 5340, so the grid is 11280-5340-120 = 5820 twips wide.
    const int gridLeft = Margin + LeftWidth + 120;
    // A title across the window sits above the grid, so the grid starts level with the fields.
    // Otherwise the grid rises to the top margin, beside the title.
    const int gridTop = design.titleAcross ? fieldsTop : Margin;

    frOuter = MakeFrame(window_, QStringLiteral("frOuter"));
    Twips::setGeometry(frOuter, 0, 0, OuterWidth, outerHeight);
    frTitle = MakeFrame(frOuter, QStringLiteral("frTitle"));
    Twips::setGeometry(frTitle, Margin, Margin, design.titleAcross ? OuterWidth - 2 * Margin : LeftWidth,
                       design.titleHeight);
    lblTitle = MakeTitle(frTitle, QStringLiteral("lblTitle"), title);
    // The images are reparented only in this layout. In the other layout loadFrames neither moves
    // them nor raises them; only the end of this method does.
    if (design.titleAcross) {
        // Both images live on the title frame, in its lower corners.
        window_->imgMinimize->setParent(frTitle);
        window_->imgCancel->setParent(frTitle);
        window_->imgMinimize->show();
        window_->imgCancel->show();
    }

    Frame4 = MakeFrame(frOuter, QStringLiteral("Frame4"));
    Twips::setGeometry(Frame4, Margin, fieldsTop, LeftWidth, fieldsHeight);
    fieldLabel(QStringLiteral("RECORD #:"), 0);
    txtRecordNo = new QLineEdit(Frame4);
    txtRecordNo->setObjectName(QStringLiteral("txtRecordNo"));
    txtRecordNo->setReadOnly(true);
    // The box is read-only; only code fills it, through showRecordNo.
    Events::of(txtRecordNo)->MaxLength = 5;
    Twips::setGeometry(txtRecordNo, BoxLeft, rowTop(0), RecordNoWidth, design.boxHeight);

    frButton = MakeFrame(frOuter, QStringLiteral("frButton"));
    Twips::setGeometry(frButton, Margin, buttonsTop, LeftWidth, ButtonFrameHeight);
    cmdSave = MakePictureButton(frButton, QStringLiteral("cmdSave"), QStringLiteral("SAVE"));
    cmdModify = MakePictureButton(frButton, QStringLiteral("cmdModify"), QStringLiteral("MODIFY"));
    cmdDelete = MakePictureButton(frButton, QStringLiteral("cmdDelete"), QStringLiteral("DELETE"));
    cmdCancel = MakePictureButton(frButton, QStringLiteral("cmdCancel"), QStringLiteral("CANCEL"));
    // Each button is centred vertically, (780-495)/2 = 142, at x 0. loadFrames then moves them
    // across.
    for (QPushButton* b : {cmdSave, cmdModify, cmdDelete, cmdCancel})
        Twips::setGeometry(b, 0, (ButtonFrameHeight - ButtonHeight) / 2, ButtonWidth, ButtonHeight);

    dg = new DataGrid(frOuter);
    dg->setObjectName(QStringLiteral("dg"));
    Twips::setGeometry(dg, gridLeft, gridTop, OuterWidth - gridLeft - Margin, outerHeight - gridTop - Margin);
    // The frames built here were created after the images, so raising the images keeps them from
    // being hidden.
    if (!design.titleAcross) {
        window_->imgCancel->raise();
        window_->imgMinimize->raise();
    }
}

int RegisterWindow::rowTop(int row) const
{
    // Row 0 is the record box. With firstRow 240 and rowStep 400, row 2 starts at 240+800 = 1040.
    return design_.firstRow + row * design_.rowStep;
}

QLabel* RegisterWindow::fieldLabel(const QString& text, int row)
{
    QLabel* l = MakeFieldLabel(Frame4, text);
    // The width is 2040-60-120 = 1860, so every caption ends 60 twips before its box.
    Twips::setGeometry(l, LabelLeft, rowTop(row), BoxLeft - 60 - LabelLeft, design_.boxHeight);
    return l;
}

QComboBox* RegisterWindow::comboRow(const char* name, const QString& caption, int row, bool editable, int width)
{
    fieldLabel(caption, row);
    // Whether the list accepts typed text is left to the caller.
    QComboBox* c = MakeCombo(Frame4, QString::fromLatin1(name), editable);
    Twips::setGeometry(c, BoxLeft, rowTop(row), width, design_.boxHeight);
    return c;
}

MaskBox* RegisterWindow::dateRow(const char* name, const QString& caption, int row)
{
    fieldLabel(caption, row);
    MaskBox* m = MakeMask(Frame4, QString::fromLatin1(name), MaskBox::DateMask);
    Twips::setGeometry(m, BoxLeft, rowTop(row), DateBox, design_.boxHeight);
    return m;
}

QLineEdit* RegisterWindow::numberRow(const char* name, const QString& caption, int row)
{
    // Only the text "0" is set here; the digit rules come from a separate bindDigits call.
    QLineEdit* box = textRow(name, caption, row);
    box->setText(QStringLiteral("0"));
    return box;
}

QLineEdit* RegisterWindow::textRow(const char* name, const QString& caption, int row)
{
    fieldLabel(caption, row);
    auto* box = new QLineEdit(Frame4);
    box->setObjectName(QString::fromLatin1(name));
    // WideBox is 5100-2040-150 = 2910 twips.
    Twips::setGeometry(box, BoxLeft, rowTop(row), WideBox, design_.boxHeight);
    return box;
}

void RegisterWindow::tabThrough(std::initializer_list<QWidget*> boxes)
{
    // The record box always leads and the grid's view always ends the chain. setTabOrder links
    // each widget to the next one, which is why the loop starts at 1.
    QList<QWidget*> order{txtRecordNo};
    order << boxes;
    order << cmdSave << cmdModify << cmdDelete << cmdCancel << dg->view();
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void RegisterWindow::loadFrames()
{
    // loadFrames relies on buildFrames having created every frame and button it touches.
    CenterFrame(window_, frOuter);
    if (design_.titleAcross) {
        SetTitleLabelWithIcons(lblTitle, frTitle, window_->imgMinimize, window_->imgCancel);
        window_->imgMinimize->raise();
        window_->imgCancel->raise();
    } else {
        SetTitleLabel(lblTitle, frTitle);
    }
    CentreButtons(frButton, cmdSave, cmdCancel);
    // The three write buttons stand at one place; the opener shows one.
    cmdModify->move(cmdSave->pos());
    cmdDelete->move(cmdSave->pos());
}

void RegisterWindow::bindRegister()
{
    Events* ev = Events::of(txtRecordNo);
    // The record box gets the shared focus routines and Enter-to-tab, but no digit rules, because
    // the user never types in it.
    ev->GotFocus = [this] { TextGotFocus(txtRecordNo); };
    ev->KeyPress = [](int& k) { EnterToTab(k); };
    ev->LostFocus = [this] { TextLostFocus(txtRecordNo); };

    ev = Events::of(cmdSave);
    ev->Check = [this] { return cmdSave_Check(); };
    ev->Click = [this] { cmdSave_Click(); };
    ev = Events::of(cmdModify);
    ev->Check = [this] { return cmdModify_Check(); };
    ev->Click = [this] { cmdModify_Click(); };
    ev = Events::of(cmdDelete);
    ev->Check = [this] { return cmdDelete_Check(); };
    ev->Click = [this] { cmdDelete_Click(); };
    Events::of(cmdCancel)->Click = [this] { cmdCancel_Click(); };
    // Only a click picks a row; moving through the grid with the keys does not.
    QObject::connect(dg->view(), &QTableView::clicked, window_, [this](const QModelIndex&) {
        RunGuarded([this] { dg_Click(); });
    });
}

void RegisterWindow::bindDigits(QLineEdit* box)
{
    Events* ev = Events::of(box);
    // At most 35 characters can be typed; the value itself is limited later by checkWhole.
    ev->MaxLength = NumberTypingLimit;
    ev->GotFocus = [box] { TextGotFocus(box); };
    ev->KeyPress = [](int& k) { EnterToTab(k); DigitsKeyPress(k); };
    // A box left empty shows "0" again; WholeNumberOf would read an empty box as 0 anyway.
    ev->LostFocus = [box] {
        TextLostFocus(box);
        if (box->text().isEmpty())
            box->setText(QStringLiteral("0"));
    };
    // textEdited fires for typing but not for setText, so filling the box from code never moves
    // the focus.
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& t) {
        if (box->hasFocus() && CharacterCount(t) >= NumberTypingLimit)
            SendTab();
    });
}

void RegisterWindow::emptyCombo(QComboBox* box)
{
    // Both steps run, so neither a picked item nor typed text remains.
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}

void RegisterWindow::bindRemarks(QLineEdit* box)
{
    Bind::freeText(box);
    Events::of(box)->MaxLength = RemarksTypingLimit;
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& t) {
        if (box->hasFocus() && CharacterCount(t) >= RemarksTypingLimit)
            SendTab();
    });
}

bool RegisterWindow::checkWhole(QLineEdit* box, const QString& what, qint64 largest, qint64& value)
{
    // On refusal, value keeps whatever the caller had in it.
    const std::optional<qint64> v = WholeNumberOf(box->text(), largest);
    if (!v) {
        MsgCritical(RegisterText::OutOfRange(what));
        box->setFocus();
        return false;
    }
    value = *v;
    return true;
}

QString RegisterWindow::wholeText(const Money& m)
{
    return m.toPlainString();
}

void RegisterWindow::handOverRecordDate()
{
    // Windows without a date box leave the working date alone.
    if (recordDate)
        rt().WorkingDate = DateOf(recordDate);
}

void RegisterWindow::fitFigures(const QList<int>& columns)
{
    QTableView* v = dg->view();
    // Hidden columns are skipped. Because of the max, a column never gets narrower than its design
    // width.
    for (int c : columns)
        if (!v->isColumnHidden(c))
            v->setColumnWidth(c, std::max(v->columnWidth(c), static_cast<QAbstractItemView*>(v)->sizeHintForColumn(c)));
}

void RegisterWindow::ShowNextRecordNo()
{
    showRecordNo(nextRecordNumber());
}

void RegisterWindow::showRecordNo(qint64 recordNo)
{
    txtRecordNo->setText(QString::number(recordNo));
}

void RegisterWindow::dg_Click()
{
    // currentRow may be -1 or stale after a reread, so the bounds test makes the click a no-op.
    const int row = dg->currentRow();
    if (row < 0 || row >= dg->rowCount())
        return;
    // Column 0 is RecordNo in both grid queries.
    const qint64 n = dg->value(row, 0).toLongLong();
    // A database error only shows its message. The pick and the boxes stay as they were.
    try {
        if (pickRecord(n))
            return;
        // Deleted on another workstation since the grid was read.
        MsgCritical(RegisterText::Gone);
        dropPick();
        refreshAfterWrite();
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
}

// Returns true when refused, which is why the callers negate or test it for a refusal.
bool RegisterWindow::refusePickless()
{
    if (hasPick())
        return false;
    MsgCritical(RegisterText::NotPicked);
    dg->view()->setFocus();
    return true;
}

bool RegisterWindow::cmdSave_Check()
{
    try {
        // The number free at this moment, as a preview of the one the save takes.
        ShowNextRecordNo();
        return checkEntry();
    } catch (const DbError& e) {
        MsgCritical(e.message());
        return false;
    }
}

bool RegisterWindow::cmdModify_Check()
{
    // The pick is tested first, so the window's checks never run without one.
    if (refusePickless())
        return false;
    try {
        return checkEntry();
    } catch (const DbError& e) {
        MsgCritical(e.message());
        return false;
    }
}

bool RegisterWindow::cmdDelete_Check()
{
    return !refusePickless();
}

// The pointer to member lets one path serve all three writes. Calling it through this dispatches
// to the derived override.
void RegisterWindow::write(RegisterWrite (RegisterWindow::*op)(), const QString& success)
{
    RegisterWrite w;
    try {
        w = (this->*op)();
    } catch (const DbError& e) {
        MsgCritical(RegisterText::NotWritten + e.message());
        return;
    }
    // Other refusals (NotPicked, DateMissing, OutOfRange, NoAccount) only show their message. The
    // pick and the boxes stay, so the user can correct them and retry.
    if (w.refusal != RegisterRefusal::None) {
        MsgCritical(RegisterRefusalText(w));
        if (w.refusal == RegisterRefusal::Gone || w.refusal == RegisterRefusal::ChangedElsewhere) {
            // Nothing was written; the grid shows what is stored now and a
            // new pick is needed.
            dropPick();
            refreshAfterWrite();
            ShowNextRecordNo();
        }
        return;
    }
    // On success, resetAfterWrite runs last, after the grid and the record number are refreshed.
    MsgInformation(success);
    dropPick();
    refreshAfterWrite();
    ShowNextRecordNo();
    resetAfterWrite();
}

void RegisterWindow::cmdSave_Click()
{
    write(&RegisterWindow::saveRecord, texts_.added);
}

void RegisterWindow::cmdModify_Click()
{
    // Modify reuses texts_.added; Texts has no separate message for it.
    write(&RegisterWindow::modifyRecord, texts_.added);
}

void RegisterWindow::cmdDelete_Click()
{
    write(&RegisterWindow::deleteRecord, texts_.deleted);
}

void RegisterWindow::cmdCancel_Click()
{
    // Only hides the window; the boxes, the pick and the grid keep their state for the next
    // opening.
    window_->Hide();
}
