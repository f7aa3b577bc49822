/*
 * Builds the cash receipt window and lets the user find a receipt voucher and print it. The party
 * code, party name, date range and voucher type on the left feed a search, and the vouchers it
 * finds fill the grid on the right. A voucher number and date further down name the voucher to
 * print. The constructor lays every control out in twips, sets the tab order and wires the
 * handlers through Events, while Form_Load and Form_Activate fill the type and party lists. A
 * double click on a grid row copies its number and date into the print boxes, and PRINT sends
 * them, with the party code and type, to PrintCashReceipt.
 */
#include "vouchers/frmCashReceipt.h"

#include "core/data/Lookups.h"
#include "core/forms/Chrome.h"
#include "core/forms/DataGrid.h"
#include "core/forms/DateChecks.h"
#include "core/forms/Events.h"
#include "core/forms/Fields.h"
#include "core/forms/FormKit.h"
#include "core/forms/LookupBoxes.h"
#include "core/forms/MaskBox.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "vouchers/CashReceipt.h"
#include "vouchers/VoucherPrints.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace frmCashReceiptLocal {

// The design, in twips: the boxes on the left, the vouchers found on the
// right, SEARCH and PRINT below.
constexpr int OuterWidth = 9600;
// Every measure below is in twips and is converted by Twips::setGeometry when a control is placed.
constexpr int Margin = 120;
// 9600 less a margin on each side gives 9360.
constexpr int InnerWidth = OuterWidth - 2 * Margin;
constexpr int TitleFrameHeight = 810;
constexpr int FirstRowTop = 1230;
constexpr int RowStep = 480;
constexpr int LabelLeft = 240;
constexpr int LabelWidth = 1800;
constexpr int BoxLeft = 2160;
constexpr int BoxHeight = 330;
constexpr int NameWidth = 3600;
constexpr int DateWidth = 1350;
constexpr int NumberWidth = 1650;   // eleven digits with room to spare
constexpr int GridLeft = 6180;
// 9360 + 120 - 6180 - 120 = 3180, so the grid's right edge falls at 9360, in line with the title
// frame.
constexpr int GridWidth = InnerWidth + Margin - GridLeft - 120;
// The grid and the boxes use rows 0 to 7, and row 5 holds no box, which leaves a gap between the
// search boxes and the print boxes.
constexpr int Rows = 8;
// 1230 + 8 * 480 = 5070, just below the last row.
constexpr int ButtonFrameTop = FirstRowTop + Rows * RowStep;
constexpr int ButtonFrameHeight = 780;
// 5070 + 780 + 120 = 5970.
constexpr int OuterHeight = ButtonFrameTop + ButtonFrameHeight + Margin;
constexpr int ButtonWidth = 1350;
constexpr int ButtonHeight = 495;

// Row 3, for example, starts at 1230 + 3 * 480 = 2670.
int rowTop(int row)
{
    return FirstRowTop + row * RowStep;
}

void rowLabel(QWidget* parent, const QString& text, int row)
{
    // The label is given the box height so that its text lines up with the box to its right.
    Twips::setGeometry(MakeFieldLabel(parent, text), LabelLeft, rowTop(row), LabelWidth, BoxHeight);
}

// dg_DblClick reads column 0 as the voucher number and column 1 as the date, so the order of these
// two columns must not change.
const QList<DataGrid::Column> GridColumns{{QStringLiteral("VOUCHER #"), 1300, Qt::AlignCenter},
                                          {QStringLiteral("DATE"), 1300, Qt::AlignCenter, true}};

} // namespace frmCashReceiptLocal

frmCashReceipt::frmCashReceipt()
{
    using namespace frmCashReceiptLocal;
    setObjectName(QStringLiteral("frmCashReceipt"));
    setWindowTitle(CashReceiptText::Caption);
    // The same caption serves as the window title, the short caption and the title label.
    ShortCaption = CashReceiptText::Caption;

    frOuter = MakeFrame(this, QStringLiteral("frOuter"));
    Twips::setGeometry(frOuter, 0, 0, OuterWidth, OuterHeight);
    frTitle = MakeFrame(frOuter, QStringLiteral("frTitle"));
    Twips::setGeometry(frTitle, Margin, Margin, InnerWidth, TitleFrameHeight);
    lblTitle = MakeTitle(frTitle, QStringLiteral("lblTitle"), CashReceiptText::Caption);

    rowLabel(frOuter, QStringLiteral("PARTY CODE:"), 0);
    mskPartyCode = MakeMask(frOuter, QStringLiteral("mskPartyCode"), MaskBox::CodeMask);
    Twips::setGeometry(mskPartyCode, BoxLeft, rowTop(0), DateWidth, BoxHeight);
    rowLabel(frOuter, QStringLiteral("PARTY NAME:"), 1);
    cmbPartyName = MakeCombo(frOuter, QStringLiteral("cmbPartyName"), true);
    Twips::setGeometry(cmbPartyName, BoxLeft, rowTop(1), NameWidth, BoxHeight);
    rowLabel(frOuter, QStringLiteral("DATE FROM:"), 2);
    mskDateFrom = MakeMask(frOuter, QStringLiteral("mskDateFrom"), MaskBox::DateMask);
    Twips::setGeometry(mskDateFrom, BoxLeft, rowTop(2), DateWidth, BoxHeight);
    rowLabel(frOuter, QStringLiteral("DATE TO:"), 3);
    mskDateTo = MakeMask(frOuter, QStringLiteral("mskDateTo"), MaskBox::DateMask);
    Twips::setGeometry(mskDateTo, BoxLeft, rowTop(3), DateWidth, BoxHeight);
    rowLabel(frOuter, QStringLiteral("VOUCHER TYPE:"), 4);
    cmbVoucherType = MakeCombo(frOuter, QStringLiteral("cmbVoucherType"), false);
    Twips::setGeometry(cmbVoucherType, BoxLeft, rowTop(4), 900, BoxHeight);
    rowLabel(frOuter, QStringLiteral("VOUCHER #:"), 6);
    txtVoucherNo = new QLineEdit(frOuter);
    txtVoucherNo->setObjectName(QStringLiteral("txtVoucherNo"));
    // The limit is kept by Events rather than by QLineEdit, matching the eleven digits the box has
    // room for.
    Events::of(txtVoucherNo)->MaxLength = 11;
    Twips::setGeometry(txtVoucherNo, BoxLeft, rowTop(6), NumberWidth, BoxHeight);
    rowLabel(frOuter, QStringLiteral("DATE:"), 7);
    mskDate = MakeMask(frOuter, QStringLiteral("mskDate"), MaskBox::DateMask);
    Twips::setGeometry(mskDate, BoxLeft, rowTop(7), DateWidth, BoxHeight);

    dg = new DataGrid(frOuter);
    dg->setObjectName(QStringLiteral("dg"));
    // The grid height is rowTop(7) + 330 - rowTop(0) = 3690, so it runs from the top of row 0 to
    // the bottom of the DATE box.
    Twips::setGeometry(dg, GridLeft, rowTop(0), GridWidth, rowTop(7) + BoxHeight - rowTop(0));
    dg->setColumns(GridColumns);

    frButton = MakeFrame(frOuter, QStringLiteral("frButton"));
    Twips::setGeometry(frButton, Margin, ButtonFrameTop, InnerWidth, ButtonFrameHeight);
    cmdSearch = MakePictureButton(frButton, QStringLiteral("cmdSearch"), QStringLiteral("SEARCH"));
    cmdPrint = MakePictureButton(frButton, QStringLiteral("cmdPrint"), QStringLiteral("PRINT"));
    // Both buttons start at the same spot, (780 - 495) / 2 = 142 twips down, and CentreButtons
    // spreads them apart in Form_Load.
    for (QPushButton* b : {cmdSearch, cmdPrint})
        Twips::setGeometry(b, 0, (ButtonFrameHeight - ButtonHeight) / 2, ButtonWidth, ButtonHeight);

    // Tab runs through the search boxes to SEARCH, then through the print boxes to PRINT, and the
    // grid is left out of the chain.
    QWidget* order[] = {mskPartyCode, cmbPartyName, mskDateFrom, mskDateTo, cmbVoucherType, cmdSearch,
                        txtVoucherNo, mskDate, cmdPrint};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Raised after all the frames are built, so that no frame covers them.
    imgCancel->raise();
    imgMinimize->raise();

    Bind::combo(cmbPartyName);
    Events* ev = Events::of(cmbPartyName);
    ev->Change = [this] { cmbPartyName_Change(); };
    ev->LostFocus = [this] { cmbPartyName_LostFocus(); };
    Bind::combo(cmbVoucherType);
    // Each mask box gets the same focus routines, and Enter moves on to the next box as Tab would.
    for (MaskBox* box : {mskPartyCode, mskDateFrom, mskDateTo, mskDate}) {
        ev = Events::of(box);
        ev->GotFocus = [box] { MaskGotFocus(box); };
        ev->KeyPress = [](int& k) { EnterToTab(k); };
        ev->LostFocus = [box] { FieldLostFocus(box); };
    }
    // This replaces the LostFocus set in the loop above, and mskPartyCode_LostFocus calls
    // FieldLostFocus itself so that routine still runs.
    Events::of(mskPartyCode)->LostFocus = [this] { mskPartyCode_LostFocus(); };
    Bind::digits(txtVoucherNo);

    ev = Events::of(cmdSearch);
    ev->Check = [this] { return cmdSearch_Check(); };
    ev->Click = [this] { cmdSearch_Click(); };
    ev = Events::of(cmdPrint);
    ev->Check = [this] { return cmdPrint_Check(); };
    ev->Click = [this] { cmdPrint_Click(); };
    // The row goes to dg_DblClick through RunGuarded, and dg_DblClick checks its range.
    connect(dg->view(), &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { RunGuarded([this, i] { dg_DblClick(i.row()); }); });
}

void frmCashReceipt::Form_Load()
{
    // Centring and button placement are done at load rather than in the constructor.
    CenterFrame(this, frOuter);
    SetTitleLabel(lblTitle, frTitle);
    CentreButtons(frButton, cmdSearch, cmdPrint, 240);
    cmbVoucherType->clear();
    cmbVoucherType->addItems(ReceiptVoucherTypes());
    // No type is chosen at load, so currentText stays empty until the user picks one.
    cmbVoucherType->setCurrentIndex(-1);
}

void frmCashReceipt::Form_Activate()
{
    // An account created meanwhile is offered; the name typed stays.
    try {
        FillPartyNames(cmbPartyName);
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
}

void frmCashReceipt::cmbPartyName_Change()
{
    // The code box follows whatever the name box now holds.
    GetPartyCode(cmbPartyName, mskPartyCode);
}

void frmCashReceipt::cmbPartyName_LostFocus()
{
    // The field routine runs first, then the code box is brought into line with the name left in
    // the box.
    FieldLostFocus(cmbPartyName);
    cmbPartyName_Change();
}

void frmCashReceipt::mskPartyCode_LostFocus()
{
    FieldLostFocus(mskPartyCode);
    // The name box's change handler then puts the code again (or empties
    // the code box when no account has it).
    SetComboText(cmbPartyName, PartyNameOf(mskPartyCode->Text()));
    GetPartyCode(cmbPartyName, mskPartyCode);
}

bool frmCashReceipt::cmdSearch_Check()
{
    // Both dates must pass, and && skips the DATE TO check when DATE FROM fails.
    return CheckDate(mskDateFrom) && CheckDate(mskDateTo);
}

void frmCashReceipt::cmdSearch_Click()
{
    // The button stays disabled while the query runs and is enabled again even when a DbError was
    // caught.
    cmdSearch->setEnabled(false);
    // The range is stored in rt() and the query reads it back from there.
    rt().ReportStartDate = DateOf(mskDateFrom);
    rt().ReportEndDate = DateOf(mskDateTo);
    try {
        dg->bindRows(ReceiptVouchers(mskPartyCode->Text(), rt().ReportStartDate, rt().ReportEndDate,
                                     cmbVoucherType->currentText()));
        // Set again after the rows are bound, so the captions, widths and alignment of GridColumns
        // apply to the new rows.
        dg->setColumns(frmCashReceiptLocal::GridColumns);
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
    cmdSearch->setEnabled(true);
    cmdSearch->setFocus();
}

void frmCashReceipt::dg_DblClick(int row)
{
    // A row outside the grid, such as -1, leaves both print boxes as they are.
    if (row < 0 || row >= dg->rowCount())
        return;
    txtVoucherNo->setText(dg->text(row, 0));
    // The date goes in through setMaskText so that it fills the date mask.
    mskDate->setMaskText(dg->text(row, 1));
}

bool frmCashReceipt::cmdPrint_Check()
{
    return CheckDate(mskDate);
}

void frmCashReceipt::cmdPrint_Click()
{
    const QString number = txtVoucherNo->text().trimmed();
    // A blank or all-space number stops printing, and focus goes back to the box.
    if (number.isEmpty()) {
        MsgCritical(CashReceiptText::NumberMissing);
        txtVoucherNo->setFocus();
        return;
    }
    bool ok = false;
    const qint64 n = number.toLongLong(&ok);
    // The number must parse as a 64-bit integer within 0..LargestVoucherNo, and text that does not
    // parse gets the same message.
    if (!ok || n < 0 || n > Postings::LargestVoucherNo) {
        MsgCritical(Postings::NumberTooLarge);
        txtVoucherNo->setFocus();
        return;
    }
    // PRINT stays disabled until PrintCashReceipt returns, so it cannot be started twice.
    cmdPrint->setEnabled(false);
    rt().WorkingDate = DateOf(mskDate);
    // The party code goes alongside a triple of voucher type, number and working date.
    PrintCashReceipt(mskPartyCode->Text(), {cmbVoucherType->currentText(), n, rt().WorkingDate});
    cmdPrint->setEnabled(true);
    cmdPrint->setFocus();
}

void OpenCashReceipt()
{
    // A single shared instance is used, so a second call shows the same window again.
    frmCashReceipt::instance()->Show();
}
