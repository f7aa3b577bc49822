// The voucher window built: its two frames and their controls in the twips
// of the design, the handlers wired to them, and what loading, activating
// and closing the window do.
#include "vouchers/frmJournalVoucher.h"

#include "core/forms/Chrome.h"
#include "core/forms/DataGrid.h"
#include "core/forms/Events.h"
#include "core/forms/Fields.h"
#include "core/forms/FormKit.h"
#include "core/forms/LookupBoxes.h"
#include "core/forms/MaskBox.h"
#include "core/forms/Seams.h"
#include "vouchers/VoucherGrid.h"

#include <QComboBox>
#include <QCompleter>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>

namespace frmJournalVoucherLocal {

// The design, in twips.
constexpr int OuterWidth = 11400;
// The voucher frame measures 11400 by 7320 twips, and the voucher-number frame takes the same
// window with its own size.
constexpr int OuterHeight = 7320;
constexpr int Margin = 120;
// 11400 - 240 = 11160.
constexpr int InnerWidth = OuterWidth - 2 * Margin;
constexpr int TitleFrameTop = 90;
constexpr int TitleFrameHeight = 780;

// Rows 0 to 3 start at 990, 1410, 1830 and 2250, and the last box ends at 2580, above the hint at
// 2700.
constexpr int FirstRowTop = 990;
constexpr int RowStep = 420;
constexpr int BoxHeight = 330;
constexpr int FieldLabelWidth = 1380;
constexpr int FieldLeft = 1560;
constexpr int FieldRight = 8160;
constexpr int RightPanelLeft = 8340;
// 11400 - 120 - 8340 = 2940 twips for the balance and the line buttons.
constexpr int RightPanelWidth = OuterWidth - Margin - RightPanelLeft;

constexpr int HintTop = 2700;
constexpr int GridTop = 2940;
constexpr int GridHeight = 2700;
// 2940 + 2700 + 90 = 5730.
constexpr int TotalsTop = GridTop + GridHeight + 90;
// 5730 + 330 + 150 = 6210, so the save frame ends at 7110, 210 twips above the bottom of the
// frame.
constexpr int SaveFrameTop = TotalsTop + BoxHeight + 150;
constexpr int SaveFrameHeight = 900;

constexpr int ButtonWidth = 1350;
constexpr int ButtonHeight = 480;
// The gap placeButtons leaves between two buttons in a row.
constexpr int ButtonGap = 240;

// The voucher-number frame.
constexpr int NoFrameWidth = 7500;
// The voucher-number frame measures 7500 by 6300 twips and is shown in place of the voucher frame
// by switchFrame.
constexpr int NoFrameHeight = 6300;
constexpr int NoLabelLeft = 240;
constexpr int NoLabelWidth = 1560;
constexpr int NoBoxLeft = 1860;
constexpr int NoBoxWidth = 1500;
constexpr int NoGridLeft = 3600;
// 5310 + 810 = 6120, leaving 180 twips below the button frame.
constexpr int NoButtonFrameTop = 5310;
constexpr int NoButtonFrameHeight = 810;

// Counts decimal digits by dividing by ten until one digit is left, so 99999 goes 9999, 999, 99, 9
// and gives 5, while 0 and any negative number give 1.
constexpr int digitsOf(qint64 n)
{
    int d = 1;
    while (n >= 10) {
        n /= 10;
        ++d;
    }
    return d;
}

// The number box takes every number the ledger holds.
constexpr int VoucherNoLength = digitsOf(Postings::LargestVoucherNo);
// These limits are fixed, unlike VoucherNoLength, which follows LargestVoucherNo.
constexpr int InvoiceNoLength = 5;
constexpr int DescLength = 200;
constexpr int AmountLength = 11;
// The lookup box keeps its own limit of 11 and does not use VoucherNoLength.
constexpr int ShowVoucherNoLength = 11;

int rowTop(int row)
{
    // Row 2, for example, starts at 990 + 2 * 420 = 1830.
    return FirstRowTop + row * RowStep;
}

// This window keeps a look of its own: rounded frames and buttons, labels and
// button faces in a smaller type, lists that complete typed text. Masks and
// the title come from core/forms/FormKit.h.
const QString Teal = QStringLiteral("rgb(1,124,106)");

// The selector names this frame alone, so frames placed inside it do not inherit the border.
QFrame* makeFrame(QWidget* parent, const char* name, bool border = true)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    if (border)
        f->setStyleSheet(QStringLiteral("QFrame#%1 { border: 1px solid %2; border-radius: 3px; }")
                             .arg(f->objectName(), Teal));
    return f;
}

// Bold 8-point text, one box high, right-aligned by default so that the caption ends beside its
// box.
QLabel* makeLabel(QWidget* parent, const QString& text, int left, int top, int width,
                  Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(align);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(8);
    l->setFont(f);
    Twips::setGeometry(l, left, top, width, BoxHeight);
    return l;
}

// A box whose typing stops at `maxLength` characters (0: no limit); what
// the window sets is shown whole.
QLineEdit* makeText(QWidget* parent, const char* name, int maxLength, int left, int top, int width)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    Events::of(box)->MaxLength = maxLength;
    Twips::setGeometry(box, left, top, width, BoxHeight);
    return box;
}

QLineEdit* makeReadOnly(QWidget* parent, const char* name, int left, int top, int width)
{
    // A limit of 0 leaves the box unlimited, which matters only for text the window sets.
    QLineEdit* box = makeText(parent, name, 0, left, top, width);
    box->setReadOnly(true);
    // Right-aligned so that the amounts and balances line up.
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return box;
}

MaskBox* makeMask(QWidget* parent, const char* name, const char* mask, int left, int top, int width)
{
    // Only the name and place are added here, and the mask itself comes from MakeMask.
    MaskBox* box = MakeMask(parent, QString::fromLatin1(name), mask);
    Twips::setGeometry(box, left, top, width, BoxHeight);
    return box;
}

QComboBox* makeCombo(QWidget* parent, const char* name, bool editable, int left, int top, int width)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(editable);
    if (editable) {
        // The typed text is completed from the list, in place.
        box->completer()->setCompletionMode(QCompleter::InlineCompletion);
        box->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    }
    // At most 15 items show before the drop-down list scrolls.
    box->setMaxVisibleItems(15);
    Twips::setGeometry(box, left, top, width, BoxHeight);
    return box;
}

// A command button with its face: white capitals on teal.
QPushButton* makeButton(QWidget* parent, const char* name, const QString& face, int width = ButtonWidth,
                        int height = ButtonHeight)
{
    auto* b = new QPushButton(face, parent);
    b->setObjectName(QString::fromLatin1(name));
    // autoDefault is off so that a focused button does not become the default that Enter presses,
    // since the key handlers turn Enter into Tab.
    b->setAutoDefault(false);
    b->setStyleSheet(QStringLiteral(
        "QPushButton { background: %1; color: white; font-weight: bold; font-size: 8pt; border: 1px solid rgb(0,80,68); "
        "border-radius: 3px; }"
        "QPushButton:focus { border: 2px solid black; }"
        "QPushButton:hover { background: rgb(12,146,126); }"
        "QPushButton:pressed { background: rgb(0,90,76); }"
        "QPushButton:disabled { background: rgb(150,170,166); }")
                         .arg(Teal));
    // The size is set here and the place later, by placeButtons or by the caller.
    Twips::setGeometry(b, 0, 0, width, height);
    return b;
}

// Enter moves on from every box of the window, also from the boxes whose
// key filter refuses it.
void bindEnterMovesOn(QLineEdit* box, void (*filter)(int&))
{
    // EnterToTab runs first, so the filter sees the key after Enter has been turned into Tab.
    Events::of(box)->KeyPress = [filter](int& k) {
        EnterToTab(k);
        filter(k);
    };
}

} // namespace frmJournalVoucherLocal

// The work table is opened on the shared connection for this session, and Form_QueryUnload clears
// it.
frmJournalVoucher::frmJournalVoucher()
    : table_(DbConnection::shared(), WorkTableSession())
{
    using namespace frmJournalVoucherLocal;
    setObjectName(QStringLiteral("frmJournalVoucher"));
    setWindowTitle(VoucherText::EntryCaption);
    ShortCaption = VoucherText::ShortCaption;

    // The voucher frame.
    frOuterVoucher = makeFrame(this, "frOuterVoucher", false);
    Twips::setGeometry(frOuterVoucher, 0, 0, OuterWidth, OuterHeight);

    frTitle = makeFrame(frOuterVoucher, "frTitle");
    Twips::setGeometry(frTitle, Margin, TitleFrameTop, InnerWidth, TitleFrameHeight);
    lblTitle = MakeTitle(frTitle, QStringLiteral("lblTitle"), VoucherText::EntryCaption);

    QWidget* f = frOuterVoucher;
    // Row 0: date, type, number, invoice number.
    makeLabel(f, QStringLiteral("DATE"), Margin, rowTop(0), FieldLabelWidth);
    mskDate = makeMask(f, "mskDate", MaskBox::DateMask, FieldLeft, rowTop(0), 1200);
    makeLabel(f, QStringLiteral("TYPE"), 2800, rowTop(0), 520);
    cmbVoucherType = makeCombo(f, "cmbVoucherType", false, 3360, rowTop(0), 720);
    makeLabel(f, QStringLiteral("VOUCHER #"), 4100, rowTop(0), 1200);
    // The box accepts as many digits as LargestVoucherNo has.
    txtVoucherNo = makeText(f, "txtVoucherNo", VoucherNoLength, 5340, rowTop(0), 1080);
    makeLabel(f, QStringLiteral("INVOICE #"), 6440, rowTop(0), 1020);
    // The invoice box runs to FieldRight, which is 660 twips.
    txtInvoiceNo = makeText(f, "txtInvoiceNo", InvoiceNoLength, 7500, rowTop(0), FieldRight - 7500);
    // Row 1: party name and code.
    makeLabel(f, QStringLiteral("PARTY NAME"), Margin, rowTop(1), FieldLabelWidth);
    // The name box is 5400 - 1560 = 3840 twips wide.
    cmbPartyName = makeCombo(f, "cmbPartyName", true, FieldLeft, rowTop(1), 5400 - FieldLeft);
    makeLabel(f, QStringLiteral("PARTY CODE"), 5460, rowTop(1), 1500);
    mskPartyCode = makeMask(f, "mskPartyCode", MaskBox::CodeMask, 7020, rowTop(1), FieldRight - 7020);
    // Row 2: narration.
    makeLabel(f, QStringLiteral("DESCRIPTION"), Margin, rowTop(2), FieldLabelWidth);
    txtDesc = makeText(f, "txtDesc", DescLength, FieldLeft, rowTop(2), FieldRight - FieldLeft);
    // Row 3: amount, search tag, side.
    makeLabel(f, QStringLiteral("AMOUNT"), Margin, rowTop(3), FieldLabelWidth);
    txtAmount = makeText(f, "txtAmount", AmountLength, FieldLeft, rowTop(3), 1200);
    txtAmount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    makeLabel(f, QStringLiteral("SEARCH DESC"), 2820, rowTop(3), 1320);
    cmbSearchDesc = makeCombo(f, "cmbSearchDesc", true, 4200, rowTop(3), 6300 - 4200);
    makeLabel(f, QStringLiteral("DR/CR"), 6360, rowTop(3), 600);
    cmbDBCR = makeCombo(f, "cmbDBCR", false, 7020, rowTop(3), FieldRight - 7020);

    // The right panel: the account's balance and the line buttons.
    lblBalance = makeLabel(f, QStringLiteral("ACCOUNT BALANCE"), RightPanelLeft, rowTop(0), RightPanelWidth,
                           Qt::AlignCenter);
    txtBalance = makeReadOnly(f, "txtBalance", RightPanelLeft, rowTop(1), RightPanelWidth);
    frDebitButton = makeFrame(f, "frDebitButton");
    // The frame spans rows 2 and 3, from 1800 to 2610, so it is 810 twips high.
    Twips::setGeometry(frDebitButton, RightPanelLeft, rowTop(2) - 30, RightPanelWidth, rowTop(3) + BoxHeight + 30 - (rowTop(2) - 30));
    {
        // (2940 - 4 * 60) / 3 = 900, with a 60-twip gap before, between and after the three
        // buttons.
        const int w = (RightPanelWidth - 4 * 60) / 3;
        const int h = 450;
        // (810 - 450) / 2 = 180, which centres the buttons in the frame.
        const int top = (Twips::height(frDebitButton) - h) / 2;
        cmdNew = makeButton(frDebitButton, "cmdNew", QStringLiteral("SAVE"), w, h);
        cmdModify = makeButton(frDebitButton, "cmdModify", QStringLiteral("MODIFY"), w, h);
        cmdDelete = makeButton(frDebitButton, "cmdDelete", QStringLiteral("DELETE"), w, h);
        int left = 60;
        for (QPushButton* b : {cmdNew, cmdModify, cmdDelete}) {
            Twips::setGeometry(b, left, top, w, h);
            // The buttons start at 60, 1020 and 1980, so the last one ends 60 twips from the
            // frame's right edge.
            left += w + 60;
        }
    }

    // The pending lines.
    lblGridHint = new QLabel(VoucherText::GridHint, f);
    lblGridHint->setObjectName(QStringLiteral("lblGridHint"));
    lblGridHint->setAlignment(Qt::AlignCenter);
    lblGridHint->setStyleSheet(QStringLiteral("color: rgb(90,90,90); font-size: 8pt;"));
    // The hint is 240 twips high and sits directly above the grid at 2940.
    Twips::setGeometry(lblGridHint, Margin, HintTop, InnerWidth, 240);
    dgVoucher = new DataGrid(f);
    dgVoucher->setObjectName(QStringLiteral("dgVoucher"));
    Twips::setGeometry(dgVoucher, Margin, GridTop, InnerWidth, GridHeight);
    {
        // The narrow columns keep their captions whole in a smaller type.
        QFont small = dgVoucher->font();
        small.setPointSizeF(8);
        dgVoucher->view()->setFont(small);
        dgVoucher->view()->horizontalHeader()->setFont(small);
    }
    dgVoucher->setCaption(VoucherGridCaption);
    dgVoucher->setColumns(VoucherGridColumns());

    // Cash before and after the voucher; the totals under the amount columns.
    lblPCashInHand = makeLabel(f, QStringLiteral("PREVIOUS CASH :"), Margin, TotalsTop, 1620);
    txtPCashInHand = makeReadOnly(f, "txtPCashInHand", 1800, TotalsTop, 1500);
    lblCCashInHand = makeLabel(f, QStringLiteral("CURRENT CASH :"), 3360, TotalsTop, 1620);
    txtCCashInHand = makeReadOnly(f, "txtCCashInHand", 5040, TotalsTop, 1500);
    lblTotalDebit = makeLabel(f, QStringLiteral("DEBIT"), 6600, TotalsTop, 660);
    txtTotalDebit = makeReadOnly(f, "txtTotalDebit", 7320, TotalsTop, 1500);
    lblTotalCredit = makeLabel(f, QStringLiteral("CREDIT"), 8880, TotalsTop, 780);
    // The last box runs to the right margin: 11400 - 120 - 9720 = 1560.
    txtTotalCredit = makeReadOnly(f, "txtTotalCredit", 9720, TotalsTop, OuterWidth - Margin - 9720);
    // PREVIOUS CASH : is a pixel wider than its twips in this type.
    for (QLabel* caption : {lblPCashInHand, lblCCashInHand, lblTotalDebit, lblTotalCredit})
        FitFieldLabel(caption);

    frSave = makeFrame(f, "frSave");
    Twips::setGeometry(frSave, Margin, SaveFrameTop, InnerWidth, SaveFrameHeight);
    // These four buttons are placed side by side by placeButtons in Form_Load.
    cmdModifyVoucher = makeButton(frSave, "cmdModifyVoucher", QStringLiteral("OK"));
    cmdDeleteVoucher = makeButton(frSave, "cmdDeleteVoucher", QStringLiteral("DELETE"));
    cmdAddParty = makeButton(frSave, "cmdAddParty", QStringLiteral("ADD A/C"));
    cmdPrint = makeButton(frSave, "cmdPrint", QStringLiteral("PRINT"));

    // The voucher-number frame.
    frOuterVoucherNo = makeFrame(this, "frOuterVoucherNo", false);
    Twips::setGeometry(frOuterVoucherNo, 0, 0, NoFrameWidth, NoFrameHeight);
    frVoucherNo = makeFrame(frOuterVoucherNo, "frVoucherNo");
    Twips::setGeometry(frVoucherNo, Margin, TitleFrameTop, NoFrameWidth - 2 * Margin, TitleFrameHeight);
    lblVoucherNo = MakeTitle(frVoucherNo, QStringLiteral("lblVoucherNo"), VoucherText::ModifyCaption);

    QWidget* n = frOuterVoucherNo;
    makeLabel(n, QStringLiteral("VOUCHER TYPE:"), NoLabelLeft, 1050, NoLabelWidth);
    cmbModifyVoucherType = makeCombo(n, "cmbModifyVoucherType", false, NoBoxLeft, 1050, NoBoxWidth);
    makeLabel(n, QStringLiteral("VOUCHER #:"), NoLabelLeft, 1470, NoLabelWidth);
    txtShowVoucherNo = makeText(n, "txtShowVoucherNo", ShowVoucherNoLength, NoBoxLeft, 1470, NoBoxWidth);
    makeLabel(n, QStringLiteral("VOUCHER DATE:"), NoLabelLeft, 1890, NoLabelWidth);
    mskDateModifyVoucher = makeMask(n, "mskDateModifyVoucher", MaskBox::DateMask, NoBoxLeft, 1890, NoBoxWidth);
    auto* searchRule = new QFrame(n);
    searchRule->setFrameShape(QFrame::HLine);
    searchRule->setStyleSheet(QStringLiteral("color: %1;").arg(Teal));
    // The rule is 3600 - 120 - 240 = 3240 wide and separates the lookup boxes from the date range
    // of the search.
    Twips::setGeometry(searchRule, NoLabelLeft, 2460, NoGridLeft - 120 - NoLabelLeft, 30);
    makeLabel(n, QStringLiteral("DATE FROM:"), NoLabelLeft, 2700, NoLabelWidth);
    mskDateFrom = makeMask(n, "mskDateFrom", MaskBox::DateMask, NoBoxLeft, 2700, NoBoxWidth);
    makeLabel(n, QStringLiteral("DATE TO:"), NoLabelLeft, 3120, NoLabelWidth);
    mskDateTo = makeMask(n, "mskDateTo", MaskBox::DateMask, NoBoxLeft, 3120, NoBoxWidth);
    dg = new DataGrid(n);
    dg->setObjectName(QStringLiteral("dg"));
    // The grid is 7500 - 120 - 3600 = 3780 wide and 5310 - 150 - 1050 = 4110 high.
    Twips::setGeometry(dg, NoGridLeft, 1050, NoFrameWidth - Margin - NoGridLeft, NoButtonFrameTop - 150 - 1050);
    {
        // A date in its 1100 twips, as in the grid of the lines; the row
        // numbers of a long list have no room and carry no meaning here.
        QFont small = dg->font();
        small.setPointSizeF(8);
        dg->view()->setFont(small);
        dg->view()->horizontalHeader()->setFont(small);
        dg->view()->verticalHeader()->hide();
    }
    dg->setColumns(searchGridColumns());
    frButton = makeFrame(n, "frButton");
    Twips::setGeometry(frButton, Margin, NoButtonFrameTop, NoFrameWidth - 2 * Margin, NoButtonFrameHeight);
    cmdSearch = makeButton(frButton, "cmdSearch", QStringLiteral("SEARCH"));
    cmdVoucherNoOkay = makeButton(frButton, "cmdVoucherNoOkay", QStringLiteral("VIEW"));
    cmdVoucherNoCancel = makeButton(frButton, "cmdVoucherNoCancel", QStringLiteral("CANCEL"));
    // The window opens on the voucher frame.
    frOuterVoucherNo->hide();

    // The tab order of each frame.
    QWidget* voucherOrder[] = {mskDate, cmbVoucherType, txtVoucherNo, txtInvoiceNo, cmbPartyName, mskPartyCode,
                               txtDesc, txtAmount, cmbSearchDesc, cmbDBCR, cmdNew, cmdModify, cmdDelete,
                               cmdModifyVoucher, cmdDeleteVoucher, cmdAddParty, cmdPrint, txtTotalDebit,
                               txtTotalCredit, txtBalance, dgVoucher->view(), txtPCashInHand, txtCCashInHand};
    // Each frame gets its own chain, since only one frame is shown at a time.
    for (size_t i = 1; i < std::size(voucherOrder); ++i)
        setTabOrder(voucherOrder[i - 1], voucherOrder[i]);
    // VIEW comes before SEARCH in the tab chain, unlike their order on screen.
    QWidget* numberOrder[] = {mskDateFrom, mskDateTo, cmbModifyVoucherType, txtShowVoucherNo, mskDateModifyVoucher,
                              cmdVoucherNoOkay, cmdSearch, cmdVoucherNoCancel, dg->view()};
    for (size_t i = 1; i < std::size(numberOrder); ++i)
        setTabOrder(numberOrder[i - 1], numberOrder[i]);

    // Raised after both frames are built, so that neither frame covers them.
    imgCancel->raise();
    imgMinimize->raise();

    // The boxes' field routines and handlers.
    Bind::mask(mskDate);
    Events::of(mskDate)->LostFocus = [this] { mskDate_LostFocus(); };
    Bind::mask(mskPartyCode);
    Events::of(mskPartyCode)->LostFocus = [this] { mskPartyCode_LostFocus(); };
    // These three boxes get only the shared mask routines, with no handlers of their own.
    for (MaskBox* box : {mskDateModifyVoucher, mskDateFrom, mskDateTo})
        Bind::mask(box);

    Bind::combo(cmbVoucherType);
    Events::of(cmbVoucherType)->Change = [this] { cmbVoucherType_Change(); };
    Bind::combo(cmbModifyVoucherType);

    Bind::combo(cmbPartyName);
    Events* ev = Events::of(cmbPartyName);
    ev->KeyDown = [this](int, int shift) { FocusIfShift(txtVoucherNo, shift); };
    ev->Change = [this] { cmbPartyName_Change(); };
    ev->LostFocus = [this] { cmbPartyName_LostFocus(); };

    Bind::combo(cmbDBCR);
    ev = Events::of(cmbDBCR);
    ev->KeyDown = [this](int, int shift) { FocusIfShift(txtAmount, shift); };
    ev->LostFocus = [this] { cmbDBCR_LostFocus(); };

    Bind::combo(cmbSearchDesc, true);

    // Coming after Bind::digits, bindEnterMovesOn sets the KeyPress that is kept for each digit
    // box.
    for (QLineEdit* box : {txtVoucherNo, txtInvoiceNo, txtShowVoucherNo}) {
        Bind::digits(box);
        bindEnterMovesOn(box, &DigitsKeyPress);
    }
    Bind::freeText(txtDesc);
    bindEnterMovesOn(txtDesc, &TextKeyPress);
    Bind::amount(txtAmount, Postings::AmountTooLarge);
    // Enter becomes Tab first, and DecimalKeyPress then judges the key against the amount text.
    Events::of(txtAmount)->KeyPress = [this](int& k) {
        EnterToTab(k);
        DecimalKeyPress(k, txtAmount);
    };
    // The read-only boxes still get the shared focus routines.
    for (QLineEdit* box : {txtBalance, txtTotalDebit, txtTotalCredit, txtPCashInHand, txtCCashInHand}) {
        ev = Events::of(box);
        ev->GotFocus = [box] { TextGotFocus(box); };
        ev->LostFocus = [box] { TextLostFocus(box); };
    }

    // The buttons' checks and clicks.
    ev = Events::of(cmdNew);
    ev->Check = [this] { return cmdNew_Check(); };
    ev->Click = [this] { cmdNew_Click(); };
    ev = Events::of(cmdModify);
    ev->Check = [this] { return cmdModify_Check(); };
    ev->Click = [this] { cmdModify_Click(); };
    Events::of(cmdDelete)->Click = [this] { cmdDelete_Click(); };
    ev = Events::of(cmdModifyVoucher);
    ev->Check = [this] { return cmdModifyVoucher_Check(); };
    ev->Click = [this] { cmdModifyVoucher_Click(); };
    Events::of(cmdDeleteVoucher)->Click = [this] { cmdDeleteVoucher_Click(); };
    Events::of(cmdAddParty)->Click = [this] { cmdAddParty_Click(); };
    ev = Events::of(cmdPrint);
    ev->Check = [this] { return cmdPrint_Check(); };
    ev->Click = [this] { cmdPrint_Click(); };
    ev = Events::of(cmdVoucherNoOkay);
    ev->Check = [this] { return cmdVoucherNoOkay_Check(); };
    ev->Click = [this] { cmdVoucherNoOkay_Click(); };
    Events::of(cmdVoucherNoCancel)->Click = [this] { cmdVoucherNoCancel_Click(); };
    ev = Events::of(cmdSearch);
    ev->Check = [this] { return cmdSearch_Check(); };
    ev->Click = [this] { cmdSearch_Click(); };

    // A row picked with the mouse or the keyboard, and any key in the grid.
    connect(dgVoucher, &DataGrid::rowPicked, this, [this](int) { RunGuarded([this] { dgVoucher_Click(); }); });
    Events::of(dgVoucher->view())->KeyPress = [this](int&) { dgVoucher_Click(); };
    connect(dg, &DataGrid::rowPicked, this, [this](int) { RunGuarded([this] { dg_Click(); }); });
}

void frmJournalVoucher::placeButtons()
{
    using namespace frmJournalVoucherLocal;
    // The voucher buttons, and SEARCH, VIEW, CANCEL, side by side in the
    // middle of their frames.
    const auto row = [](QWidget* frame, std::initializer_list<QPushButton*> buttons) {
        // The total width is the gaps between buttons plus each button's width, and it is used to
        // centre the row in its frame.
        double total = ButtonGap * (double(buttons.size()) - 1);
        for (QPushButton* b : buttons)
            total += Twips::width(b);
        // For frSave: 3 * 240 + 4 * 1350 = 6120, so the row starts at (11160 - 6120) / 2 = 2520
        // and the buttons sit (900 - 480) / 2 = 210 down.
        double left = (Twips::width(frame) - total) / 2;
        for (QPushButton* b : buttons) {
            Twips::setLeft(b, left);
            Twips::setTop(b, (Twips::height(frame) - Twips::height(b)) / 2.0);
            left += Twips::width(b) + ButtonGap;
        }
    };
    row(frSave, {cmdModifyVoucher, cmdDeleteVoucher, cmdAddParty, cmdPrint});
    // For frButton: 2 * 240 + 3 * 1350 = 4530 in 7260, so the row starts at 1365.
    row(frButton, {cmdSearch, cmdVoucherNoOkay, cmdVoucherNoCancel});
}

void frmJournalVoucher::Form_Load()
{
    CenterFrame(this, frOuterVoucher);
    CenterFrame(this, frOuterVoucherNo);
    SetTitleLabel(lblTitle, frTitle);
    SetTitleLabel(lblVoucherNo, frVoucherNo);
    // This runs after the frames are centred and their titles set, and it reads the frames'
    // widths.
    placeButtons();

    {
        // Signals stay blocked while the list is refilled, so no handler fires, and index 0 leaves
        // CR chosen.
        const QSignalBlocker quiet(cmbDBCR);
        cmbDBCR->clear();
        cmbDBCR->addItems({sideText(Side::CR), sideText(Side::DR)});
        cmbDBCR->setCurrentIndex(0);
    }
    // A DbError on either list is shown and the load goes on, and any list not yet filled stays as
    // it was.
    try {
        FillList(cmbModifyVoucherType, Vouchers::TypesInLedger());
        cmbModifyVoucherType->setCurrentIndex(-1);
        FillList(cmbSearchDesc, Vouchers::SearchDescriptions());
        // The editable list starts with blank text even though its items are loaded.
        cmbSearchDesc->setEditText(QString());
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
}

void frmJournalVoucher::Form_Activate()
{
    // Accounts created meanwhile (ADD A/C) are offered; the name typed stays.
    try {
        // Accounts created meanwhile, for example through ADD A/C, are offered here, and every
        // party except cash is listed.
        FillPartyNamesExceptCash(cmbPartyName);
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
}

bool frmJournalVoucher::Form_QueryUnload()
{
    // A No keeps the window open and leaves the work table untouched.
    if (!MsgYesNoCritical(VoucherText::CloseQuestion))
        return false;
    try {
        table_.clear();
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
    // The window closes even when clearing the work table failed, with the error already shown.
    return true;
}

void frmJournalVoucher::switchFrame(bool voucherFrame, QWidget* focus)
{
    // quiet_ is held through QuietFocus for the whole swap.
    const QuietFocus quiet(quiet_);
    QFrame* show = voucherFrame ? frOuterVoucher : frOuterVoucherNo;
    QFrame* hide = voucherFrame ? frOuterVoucherNo : frOuterVoucher;
    // The new frame is shown and focused before the old one is hidden, so Qt does not move focus
    // on its own when it hides the frame that held it.
    show->show();
    if (focus)
        focus->setFocus();
    hide->hide();
}

void frmJournalVoucher::showCashBoxes(bool visible)
{
    // The two cash labels and their boxes are shown or hidden together.
    for (QWidget* w : std::initializer_list<QWidget*>{lblPCashInHand, txtPCashInHand, lblCCashInHand, txtCCashInHand})
        w->setVisible(visible);
}
