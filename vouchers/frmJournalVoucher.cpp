#include "vouchers/frmJournalVoucher.h"

#include "core/data/Dates.h"
#include "core/data/RunState.h"
#include "core/forms/Chrome.h"
#include "core/forms/DataGrid.h"
#include "core/forms/DateChecks.h"
#include "core/forms/Events.h"
#include "core/forms/Fields.h"
#include "core/forms/FormKit.h"
#include "core/forms/ItemRunner.h"
#include "core/forms/LookupBoxes.h"
#include "core/forms/MaskBox.h"
#include "core/forms/Seams.h"
#include "vouchers/VoucherGrid.h"
#include "vouchers/VoucherReports.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>

namespace {

// The design, in twips.
constexpr int OuterWidth = 11400;
constexpr int OuterHeight = 7320;
constexpr int Margin = 120;
constexpr int InnerWidth = OuterWidth - 2 * Margin;
constexpr int TitleFrameTop = 90;
constexpr int TitleFrameHeight = 780;

constexpr int FirstRowTop = 990;
constexpr int RowStep = 420;
constexpr int BoxHeight = 330;
constexpr int FieldLabelWidth = 1380;
constexpr int FieldLeft = 1560;
constexpr int FieldRight = 8160;
constexpr int RightPanelLeft = 8340;
constexpr int RightPanelWidth = OuterWidth - Margin - RightPanelLeft;

constexpr int HintTop = 2700;
constexpr int GridTop = 2940;
constexpr int GridHeight = 2700;
constexpr int TotalsTop = GridTop + GridHeight + 90;
constexpr int SaveFrameTop = TotalsTop + BoxHeight + 150;
constexpr int SaveFrameHeight = 900;

constexpr int ButtonWidth = 1350;
constexpr int ButtonHeight = 480;
constexpr int ButtonGap = 240;

// The voucher-number frame.
constexpr int NoFrameWidth = 7500;
constexpr int NoFrameHeight = 6300;
constexpr int NoLabelLeft = 240;
constexpr int NoLabelWidth = 1560;
constexpr int NoBoxLeft = 1860;
constexpr int NoBoxWidth = 1500;
constexpr int NoGridLeft = 3600;
constexpr int NoButtonFrameTop = 5310;
constexpr int NoButtonFrameHeight = 810;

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
constexpr int InvoiceNoLength = 5;
constexpr int DescLength = 200;
constexpr int AmountLength = 11;
constexpr int ShowVoucherNoLength = 11;
// The voucher window's cash figures of a loaded voucher: always two decimals.
constexpr int LoadedCashDecimals = 2;

int rowTop(int row)
{
    return FirstRowTop + row * RowStep;
}

// This window keeps a look of its own: rounded frames and buttons, labels and
// button faces in a smaller type, lists that complete typed text. Masks and
// the title come from core/forms/FormKit.h.
const QString Teal = QStringLiteral("rgb(1,124,106)");

QFrame* makeFrame(QWidget* parent, const char* name, bool border = true)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    if (border)
        f->setStyleSheet(QStringLiteral("QFrame#%1 { border: 1px solid %2; border-radius: 3px; }")
                             .arg(f->objectName(), Teal));
    return f;
}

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
    QLineEdit* box = makeText(parent, name, 0, left, top, width);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return box;
}

MaskBox* makeMask(QWidget* parent, const char* name, const char* mask, int left, int top, int width)
{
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
    b->setAutoDefault(false);
    b->setStyleSheet(QStringLiteral(
        "QPushButton { background: %1; color: white; font-weight: bold; font-size: 8pt; border: 1px solid rgb(0,80,68); "
        "border-radius: 3px; }"
        "QPushButton:focus { border: 2px solid black; }"
        "QPushButton:hover { background: rgb(12,146,126); }"
        "QPushButton:pressed { background: rgb(0,90,76); }"
        "QPushButton:disabled { background: rgb(150,170,166); }")
                         .arg(Teal));
    Twips::setGeometry(b, 0, 0, width, height);
    return b;
}

// Enter moves on from every box of the window, also from the boxes whose
// key filter refuses it.
void bindEnterMovesOn(QLineEdit* box, void (*filter)(int&))
{
    Events::of(box)->KeyPress = [filter](int& k) {
        EnterToTab(k);
        filter(k);
    };
}

bool isGroupCode(const QString& code)
{
    return code.size() == 9 && code.endsWith(QStringLiteral("000"));
}

// A voucher number typed into a digits box: nothing for an empty box or
// text that is not a whole number.
std::optional<qint64> numberOf(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (!ok || n < 0)
        return std::nullopt;
    return n;
}

// The search grid: the columns of Vouchers::VouchersInPeriod.
enum SearchColumn { SearchNumber, SearchType, SearchDate };
QList<DataGrid::Column> SearchGridColumns()
{
    const Qt::Alignment centre = Qt::AlignCenter;
    return {{QStringLiteral("VOUCHER #"), 1200, centre},
            {QStringLiteral("TYPE"), 900, centre},
            {QStringLiteral("DATE"), 1100, centre, true}};
}

struct QuietFocus {
    explicit QuietFocus(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~QuietFocus() { flag_ = was_; }
    bool& flag_;
    bool was_;
};

} // namespace

frmJournalVoucher::frmJournalVoucher()
    : table_(DbConnection::shared(), WorkTableSession())
{
    setObjectName(QStringLiteral("frmJournalVoucher"));
    setWindowTitle(VoucherText::EntryCaption);
    ShortCaption = VoucherText::ShortCaption;

    // ------------------------------------------------------ Voucher frame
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
    txtVoucherNo = makeText(f, "txtVoucherNo", VoucherNoLength, 5340, rowTop(0), 1080);
    makeLabel(f, QStringLiteral("INVOICE #"), 6440, rowTop(0), 1020);
    txtInvoiceNo = makeText(f, "txtInvoiceNo", InvoiceNoLength, 7500, rowTop(0), FieldRight - 7500);
    // Row 1: party name and code.
    makeLabel(f, QStringLiteral("PARTY NAME"), Margin, rowTop(1), FieldLabelWidth);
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
    Twips::setGeometry(frDebitButton, RightPanelLeft, rowTop(2) - 30, RightPanelWidth, rowTop(3) + BoxHeight + 30 - (rowTop(2) - 30));
    {
        const int w = (RightPanelWidth - 4 * 60) / 3;
        const int h = 450;
        const int top = (Twips::height(frDebitButton) - h) / 2;
        cmdNew = makeButton(frDebitButton, "cmdNew", QStringLiteral("SAVE"), w, h);
        cmdModify = makeButton(frDebitButton, "cmdModify", QStringLiteral("MODIFY"), w, h);
        cmdDelete = makeButton(frDebitButton, "cmdDelete", QStringLiteral("DELETE"), w, h);
        int left = 60;
        for (QPushButton* b : {cmdNew, cmdModify, cmdDelete}) {
            Twips::setGeometry(b, left, top, w, h);
            left += w + 60;
        }
    }

    // The pending lines.
    lblGridHint = new QLabel(VoucherText::GridHint, f);
    lblGridHint->setObjectName(QStringLiteral("lblGridHint"));
    lblGridHint->setAlignment(Qt::AlignCenter);
    lblGridHint->setStyleSheet(QStringLiteral("color: rgb(90,90,90); font-size: 8pt;"));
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
    txtTotalCredit = makeReadOnly(f, "txtTotalCredit", 9720, TotalsTop, OuterWidth - Margin - 9720);

    frSave = makeFrame(f, "frSave");
    Twips::setGeometry(frSave, Margin, SaveFrameTop, InnerWidth, SaveFrameHeight);
    cmdModifyVoucher = makeButton(frSave, "cmdModifyVoucher", QStringLiteral("OK"));
    cmdDeleteVoucher = makeButton(frSave, "cmdDeleteVoucher", QStringLiteral("DELETE"));
    cmdAddParty = makeButton(frSave, "cmdAddParty", QStringLiteral("ADD A/C"));
    cmdPrint = makeButton(frSave, "cmdPrint", QStringLiteral("PRINT"));

    // ------------------------------------------------ Voucher-number frame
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
    Twips::setGeometry(searchRule, NoLabelLeft, 2460, NoGridLeft - 120 - NoLabelLeft, 30);
    makeLabel(n, QStringLiteral("DATE FROM:"), NoLabelLeft, 2700, NoLabelWidth);
    mskDateFrom = makeMask(n, "mskDateFrom", MaskBox::DateMask, NoBoxLeft, 2700, NoBoxWidth);
    makeLabel(n, QStringLiteral("DATE TO:"), NoLabelLeft, 3120, NoLabelWidth);
    mskDateTo = makeMask(n, "mskDateTo", MaskBox::DateMask, NoBoxLeft, 3120, NoBoxWidth);
    dg = new DataGrid(n);
    dg->setObjectName(QStringLiteral("dg"));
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
    dg->setColumns(SearchGridColumns());
    frButton = makeFrame(n, "frButton");
    Twips::setGeometry(frButton, Margin, NoButtonFrameTop, NoFrameWidth - 2 * Margin, NoButtonFrameHeight);
    cmdSearch = makeButton(frButton, "cmdSearch", QStringLiteral("SEARCH"));
    cmdVoucherNoOkay = makeButton(frButton, "cmdVoucherNoOkay", QStringLiteral("VIEW"));
    cmdVoucherNoCancel = makeButton(frButton, "cmdVoucherNoCancel", QStringLiteral("CANCEL"));
    frOuterVoucherNo->hide();

    // ------------------------------------------------------- Tab order
    QWidget* voucherOrder[] = {mskDate, cmbVoucherType, txtVoucherNo, txtInvoiceNo, cmbPartyName, mskPartyCode,
                               txtDesc, txtAmount, cmbSearchDesc, cmbDBCR, cmdNew, cmdModify, cmdDelete,
                               cmdModifyVoucher, cmdDeleteVoucher, cmdAddParty, cmdPrint, txtTotalDebit,
                               txtTotalCredit, txtBalance, dgVoucher->view(), txtPCashInHand, txtCCashInHand};
    for (size_t i = 1; i < std::size(voucherOrder); ++i)
        setTabOrder(voucherOrder[i - 1], voucherOrder[i]);
    QWidget* numberOrder[] = {mskDateFrom, mskDateTo, cmbModifyVoucherType, txtShowVoucherNo, mskDateModifyVoucher,
                              cmdVoucherNoOkay, cmdSearch, cmdVoucherNoCancel, dg->view()};
    for (size_t i = 1; i < std::size(numberOrder); ++i)
        setTabOrder(numberOrder[i - 1], numberOrder[i]);

    imgCancel->raise();
    imgMinimize->raise();

    // ---------------------------------------------------- Field routines
    Bind::mask(mskDate);
    Events::of(mskDate)->LostFocus = [this] { mskDate_LostFocus(); };
    Bind::mask(mskPartyCode);
    Events::of(mskPartyCode)->LostFocus = [this] { mskPartyCode_LostFocus(); };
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

    for (QLineEdit* box : {txtVoucherNo, txtInvoiceNo, txtShowVoucherNo}) {
        Bind::digits(box);
        bindEnterMovesOn(box, &DigitsKeyPress);
    }
    Bind::freeText(txtDesc);
    bindEnterMovesOn(txtDesc, &TextKeyPress);
    Bind::amount(txtAmount, Postings::AmountTooLarge);
    Events::of(txtAmount)->KeyPress = [this](int& k) {
        EnterToTab(k);
        DecimalKeyPress(k, txtAmount);
    };
    for (QLineEdit* box : {txtBalance, txtTotalDebit, txtTotalCredit, txtPCashInHand, txtCCashInHand}) {
        ev = Events::of(box);
        ev->GotFocus = [box] { TextGotFocus(box); };
        ev->LostFocus = [box] { TextLostFocus(box); };
    }

    // ---------------------------------------------------------- Buttons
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
    // The voucher buttons, and SEARCH, VIEW, CANCEL, side by side in the
    // middle of their frames.
    const auto row = [](QWidget* frame, std::initializer_list<QPushButton*> buttons) {
        double total = ButtonGap * (double(buttons.size()) - 1);
        for (QPushButton* b : buttons)
            total += Twips::width(b);
        double left = (Twips::width(frame) - total) / 2;
        for (QPushButton* b : buttons) {
            Twips::setLeft(b, left);
            Twips::setTop(b, (Twips::height(frame) - Twips::height(b)) / 2.0);
            left += Twips::width(b) + ButtonGap;
        }
    };
    row(frSave, {cmdModifyVoucher, cmdDeleteVoucher, cmdAddParty, cmdPrint});
    row(frButton, {cmdSearch, cmdVoucherNoOkay, cmdVoucherNoCancel});
}

void frmJournalVoucher::Form_Load()
{
    CenterFrame(this, frOuterVoucher);
    CenterFrame(this, frOuterVoucherNo);
    SetTitleLabel(lblTitle, frTitle);
    SetTitleLabel(lblVoucherNo, frVoucherNo);
    placeButtons();

    {
        const QSignalBlocker quiet(cmbDBCR);
        cmbDBCR->clear();
        cmbDBCR->addItems({sideText(Side::CR), sideText(Side::DR)});
        cmbDBCR->setCurrentIndex(0);
    }
    try {
        FillList(cmbModifyVoucherType, Vouchers::TypesInLedger());
        cmbModifyVoucherType->setCurrentIndex(-1);
        FillList(cmbSearchDesc, Vouchers::SearchDescriptions());
        cmbSearchDesc->setEditText(QString());
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
}

void frmJournalVoucher::Form_Activate()
{
    // Accounts created meanwhile (ADD A/C) are offered; the name typed stays.
    try {
        FillPartyNamesExceptCash(cmbPartyName);
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
}

bool frmJournalVoucher::Form_QueryUnload()
{
    if (!MsgYesNoCritical(VoucherText::CloseQuestion))
        return false;
    try {
        table_.clear();
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
    return true;
}

// ------------------------------------------------------------- Preparation

void frmJournalVoucher::PrepareVoucherEntry()
{
    rt().CashInHand = Money();
    frmJournalVoucher* w = instance();
    w->showCashBoxes(true);
    try {
        ReadCashInHand();
        w->txtPCashInHand->setText(Vouchers::CashShown(w->previousCash(), AmountDecimals()));
        w->table_.clear();
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
    w->loaded_.reset();
    rt().VoucherFormMode = VoucherModes::New;
    {
        const QuietFocus quiet(w->quiet_);
        ShowDate(QDate::currentDate(), w->mskDate);
        w->switchFrame(true, w->mskDate);
    }
    w->setWindowTitle(VoucherText::EntryCaption);
    w->txtTotalCredit->clear();
    w->txtTotalDebit->clear();
    w->refreshGrid();
    w->Show();
    w->mskDate->setFocus();
}

void frmJournalVoucher::EnterVoucher(const QString& type)
{
    PrepareVoucherEntry();
    frmJournalVoucher* w = instance();
    {
        const QSignalBlocker quiet(w->cmbVoucherType);
        w->cmbVoucherType->clear();
        w->cmbVoucherType->addItems(Vouchers::EntryTypeList(type));
        SetComboText(w->cmbVoucherType, type);
    }
    w->lblTitle->setText(Vouchers::TitleOf(type));
    w->cmbVoucherType_Change();
    w->mskDate->setFocus();
}

void frmJournalVoucher::ModifyVoucher()
{
    frmJournalVoucher* w = instance();
    w->showCashBoxes(false);
    try {
        w->table_.clear();
        FillList(w->cmbModifyVoucherType, Vouchers::TypesInLedger());
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
    w->loaded_.reset();
    rt().VoucherFormMode = VoucherModes::Modify;
    {
        const QuietFocus quiet(w->quiet_);
        w->switchFrame(false, w->cmbModifyVoucherType);
        ShowDate(QDate::currentDate(), w->mskDate);
    }
    w->setWindowTitle(VoucherText::ModifyCaption);
    w->refreshGrid();
    w->Show();
    w->cmbModifyVoucherType->setFocus();
}

void frmJournalVoucher::switchFrame(bool voucherFrame, QWidget* focus)
{
    const QuietFocus quiet(quiet_);
    QFrame* show = voucherFrame ? frOuterVoucher : frOuterVoucherNo;
    QFrame* hide = voucherFrame ? frOuterVoucherNo : frOuterVoucher;
    show->show();
    if (focus)
        focus->setFocus();
    hide->hide();
}

void frmJournalVoucher::showCashBoxes(bool visible)
{
    for (QWidget* w : std::initializer_list<QWidget*>{lblPCashInHand, txtPCashInHand, lblCCashInHand, txtCCashInHand})
        w->setVisible(visible);
}

// ----------------------------------------------------------- Header fields

void frmJournalVoucher::cmbVoucherType_Change()
{
    // The next number does not depend on the date, so an incomplete date
    // box does not stand in its way.
    const QString type = cmbVoucherType->currentText();
    rt().WorkingDate = DateOf(mskDate);
    try {
        proposedNumber_ = NextVoucherNumber(type);
        txtVoucherNo->setText(QString::number(proposedNumber_));
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
    if (const std::optional<Side> forced = Vouchers::ForcedSide(type))
        SetComboText(cmbDBCR, sideText(*forced));
}

bool frmJournalVoucher::focusStaysHere() const
{
    // At a control's leaving the focus already sits where it went.
    const QWidget* to = QApplication::focusWidget();
    return !quiet_ && to && isAncestorOf(to);
}

void frmJournalVoucher::mskDate_LostFocus()
{
    FieldLostFocus(mskDate);
    // Checked when the user moves on in this window, not when another
    // window, the side panel or the menu takes the focus.
    if (!focusStaysHere())
        return;
    try {
        if (!CheckDate(mskDate) || !CheckClosingDate(mskDate))
            return;
        // A loaded voucher keeps its number.
        if (rt().VoucherFormMode == VoucherModes::New) {
            rt().WorkingDate = DateOf(mskDate);
            proposedNumber_ = NextVoucherNumber(cmbVoucherType->currentText());
            txtVoucherNo->setText(QString::number(proposedNumber_));
        }
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
}

void frmJournalVoucher::cmbPartyName_Change()
{
    try {
        const QString code = PartyCodeOf(cmbPartyName->currentText());
        if (code.isEmpty()) {
            // The balance shown stays that of the account named before.
            mskPartyCode->setMaskText(Accounts::EmptyCode);
            return;
        }
        mskPartyCode->setMaskText(code);
        const LedgerBalance b = AccountBalance(code);
        txtBalance->setText(b.hasPostings ? b.shown() : QString());
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
}

void frmJournalVoucher::cmbPartyName_LostFocus()
{
    FieldLostFocus(cmbPartyName);
    try {
        GetPartyCode(cmbPartyName, mskPartyCode);
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
}

void frmJournalVoucher::mskPartyCode_LostFocus()
{
    FieldLostFocus(mskPartyCode);
    try {
        const QString name = PartyNameOf(mskPartyCode->Text());
        if (!name.isEmpty())
            SetComboText(cmbPartyName, name);
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
}

void frmJournalVoucher::cmbDBCR_LostFocus()
{
    FieldLostFocus(cmbDBCR);
    if (!focusStaysHere())
        return;
    sideCheck();
}

// ---------------------------------------------------------------- Lines

std::optional<Side> frmJournalVoucher::sideOnScreen() const
{
    return sideFromText(cmbDBCR->currentText());
}

bool frmJournalVoucher::sideCheck()
{
    if (!sideOnScreen()) {
        MsgCritical(VoucherText::SelectSide);
        cmbDBCR->setFocus();
        return false;
    }
    // The lines of a cash voucher take the side opposite its cash row.
    if (const std::optional<Side> forced = Vouchers::ForcedSide(cmbVoucherType->currentText()))
        SetComboText(cmbDBCR, sideText(*forced));
    return true;
}

bool frmJournalVoucher::cmdNew_Check()
{
    return sideCheck();
}

bool frmJournalVoucher::cmdModify_Check()
{
    return sideCheck();
}

VoucherKey frmJournalVoucher::headerOnScreen() const
{
    VoucherKey h;
    h.type = cmbVoucherType->currentText();
    h.number = numberOf(txtVoucherNo->text()).value_or(0);
    h.date = DateOf(mskDate);
    return h;
}

bool frmJournalVoucher::commonLineChecks()
{
    const auto refuse = [](const QString& message, QWidget* focus) {
        MsgCritical(message);
        focus->setFocus();
        return false;
    };
    if (!numberOf(txtVoucherNo->text()))
        return refuse(VoucherText::NumberMissing, txtVoucherNo);
    if (cmbPartyName->currentText().trimmed().isEmpty())
        return refuse(VoucherText::PartyMissing, cmbPartyName);
    if (mskPartyCode->Text() == Accounts::EmptyCode)
        return refuse(VoucherText::PartyCodeNotFound, cmbPartyName);
    if (txtAmount->text().trimmed().isEmpty())
        return refuse(VoucherText::AmountMissing, txtAmount);
    return true;
}

std::optional<frmJournalVoucher::LineFields> frmJournalVoucher::lineFromFields()
{
    const auto refuse = [](const QString& message, QWidget* focus) {
        MsgCritical(message);
        focus->setFocus();
        return std::nullopt;
    };
    if (!commonLineChecks())
        return std::nullopt;
    LineFields out;
    out.header = headerOnScreen();
    if (out.header.number > Postings::LargestVoucherNo)
        return refuse(Postings::NumberTooLarge, txtVoucherNo);
    // The key filter lets only amounts in; a text a program put there is refused.
    const std::optional<Money> amount = Money::parse(txtAmount->text());
    if (!amount || amount->isNegative())
        return refuse(VoucherText::AmountMissing, txtAmount);
    if (*amount > Postings::LargestAmount)
        return refuse(Postings::AmountTooLarge, txtAmount);
    const std::optional<Side> side = sideOnScreen();
    if (!side) {
        sideCheck();
        return std::nullopt;
    }
    // The date box keeps the focus until it holds a date; should it still
    // hold none, its check says what is wrong.
    if (!out.header.date.isValid()) {
        CheckDate(mskDate);
        return std::nullopt;
    }
    // The account: one that exists and takes postings (no group account).
    const QString code = mskPartyCode->Text();
    QString name;
    try {
        name = PartyNameOf(code);
    } catch (const DbError& e) {
        MsgCritical(e.message());
        return std::nullopt;
    }
    if (name.isEmpty() || isGroupCode(code))
        return refuse(VoucherText::PartyCodeNotFound, cmbPartyName);
    if (code == Accounts::CashInHandCode && Vouchers::IsCashVoucher(out.header.type))
        return refuse(VoucherText::CashIsOtherSide, cmbPartyName);

    out.line.partyCode = code;
    out.line.partyName = name;
    out.line.amount = *amount;
    out.line.side = Vouchers::ForcedSide(out.header.type).value_or(*side);
    out.line.desc = txtDesc->text().trimmed();
    out.line.invoiceNo = txtInvoiceNo->text();
    out.line.searchDesc = cmbSearchDesc->currentText();
    rt().WorkingDate = out.header.date;
    return out;
}

std::optional<WorkTotals> frmJournalVoucher::showTotals(bool zeroWhenNone)
{
    const std::optional<WorkTotals> t = table_.totals();
    if (t) {
        txtTotalDebit->setText(t->debit.toPlainString());
        txtTotalCredit->setText(t->credit.toPlainString());
    } else if (zeroWhenNone) {
        txtTotalDebit->setText(QStringLiteral("0"));
        txtTotalCredit->setText(QStringLiteral("0"));
    }
    return t;
}

Money frmJournalVoucher::previousCash() const
{
    return rt().CashInHandSide == sideText(Side::CR) ? -rt().CashInHand : rt().CashInHand;
}

void frmJournalVoucher::showCurrentCash(const WorkTotals& totals, int decimals)
{
    const std::optional<Money> after = Vouchers::CashAfter(previousCash(), cmbVoucherType->currentText(), totals);
    txtCCashInHand->setText(after ? Vouchers::CashShown(*after, decimals) : QString());
}

void frmJournalVoucher::refreshGrid()
{
    try {
        BindVoucherGrid(dgVoucher, table_);
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
}

void frmJournalVoucher::cmdNew_Click()
{
    if (!sideCheck())
        return;
    const std::optional<LineFields> f = lineFromFields();
    if (!f)
        return;
    try {
        CurrentLineNo = table_.addLine(f->header, f->line);
        table_.restampHeader(f->header);
        showLineTotals(f->header.type, false);
    } catch (const DbError& e) {
        MsgCritical(e.message());
        return;
    }
    lineWritten(VoucherText::LineAdded);
}

void frmJournalVoucher::cmdModify_Click()
{
    if (!sideCheck())
        return;
    const std::optional<LineFields> f = lineFromFields();
    if (!f)
        return;
    try {
        // Only a line of this voucher can change: a line added and removed
        // again is gone, and nothing is written for it.
        if (!table_.changeLine(CurrentLineNo, f->line)) {
            MsgCritical(VoucherText::NoLineChosen);
            return;
        }
        table_.restampHeader(f->header);
        showLineTotals(f->header.type, false);
    } catch (const DbError& e) {
        MsgCritical(e.message());
        return;
    }
    lineWritten(VoucherText::LineChanged);
}

void frmJournalVoucher::cmdDelete_Click()
{
    if (!commonLineChecks())
        return;
    const QString mode = rt().VoucherFormMode;
    if (mode != VoucherModes::New && mode != VoucherModes::Modify)
        return;
    try {
        // A line not yet in the ledger goes at once; a loaded line is
        // deleted from the ledger by the save.
        if (!table_.removeLine(CurrentLineNo)) {
            MsgCritical(VoucherText::NoLineChosen);
            return;
        }
        showLineTotals(cmbVoucherType->currentText(), true);
    } catch (const DbError& e) {
        MsgCritical(e.message());
        return;
    }
    lineWritten(VoucherText::LineRemoved);
}

void frmJournalVoucher::showLineTotals(const QString& voucherType, bool zeroWhenNone)
{
    const std::optional<WorkTotals> t = showTotals(zeroWhenNone);
    if (Vouchers::IsCashVoucher(voucherType))
        showCurrentCash(t.value_or(WorkTotals{}), AmountDecimals());
    else
        txtCCashInHand->clear();
}

void frmJournalVoucher::lineWritten(const QString& message)
{
    MsgInformation(message);
    txtAmount->clear();
    cmbPartyName->setFocus();
    refreshGrid();
}

void frmJournalVoucher::dgVoucher_Click()
{
    const int row = dgVoucher->currentRow();
    if (row < 0)
        return;
    bool ok = false;
    const qint64 lineNo = dgVoucher->value(row, 0).toLongLong(&ok);
    if (!ok)
        return;
    std::optional<WorkLine> l;
    try {
        l = table_.line(lineNo);
    } catch (const DbError& e) {
        MsgCritical(e.message());
        return;
    }
    if (!l)
        return;
    CurrentLineNo = lineNo;
    if (cmbVoucherType->currentText() != l->voucher.type)
        SetComboText(cmbVoucherType, l->voucher.type);
    txtVoucherNo->setText(QString::number(l->voucher.number));
    txtInvoiceNo->setText(l->invoiceNo);
    ShowDate(l->voucher.date, mskDate);
    SetComboText(cmbPartyName, l->partyName);
    txtDesc->setText(l->desc);
    SetComboText(cmbSearchDesc, l->searchDesc);
    if (l->dr > l->cr) {
        txtAmount->setText(l->dr.toPlainString());
        SetComboText(cmbDBCR, sideText(Side::DR));
    } else if (l->cr > l->dr) {
        txtAmount->setText(l->cr.toPlainString());
        SetComboText(cmbDBCR, sideText(Side::CR));
    }
}

// ---------------------------------------------------------- Save, delete

bool frmJournalVoucher::cmdModifyVoucher_Check()
{
    try {
        if (!CheckDate(mskDate) || !CheckClosingDate(mskDate))
            return false;
        const VoucherKey key = headerOnScreen();
        if (key.number <= 0 || key.number > Postings::LargestVoucherNo)
            return true;   // the click says what is wrong
        // A voucher must not take the key of another voucher: a loaded one
        // moved to another number or date, or a new one numbered by hand.
        bool taken = false;
        if (rt().VoucherFormMode == VoucherModes::Modify && loaded_)
            taken = !(key == loaded_->key) && Vouchers::KeyTaken(key);
        else if (rt().VoucherFormMode == VoucherModes::New)
            taken = key.number != proposedNumber_ && Vouchers::KeyTaken(key);
        if (taken) {
            MsgCritical(VoucherText::Duplicate);
            txtVoucherNo->setFocus();
            return false;
        }
    } catch (const DbError& e) {
        MsgCritical(e.message());
        return false;
    }
    return true;
}

void frmJournalVoucher::cmdModifyVoucher_Click()
{
    const QString mode = rt().VoucherFormMode;
    const std::optional<qint64> number = numberOf(txtVoucherNo->text());
    if (!number) {
        MsgCritical(VoucherText::NumberMissing);
        txtVoucherNo->setFocus();
        return;
    }
    VoucherKey header = headerOnScreen();
    rt().WorkingDate = header.date;
    if (!header.date.isValid()) {
        CheckDate(mskDate);
        return;
    }
    if (mode != VoucherModes::New && (mode != VoucherModes::Modify || !loaded_))
        return;

    Vouchers::SaveRequest request;
    request.header = header;
    if (mode == VoucherModes::New) {
        request.proposedNumber = proposedNumber_;
    } else {
        request.stored = loaded_;
        rt().OldVoucherDate = loaded_->key.date;
    }

    Vouchers::SaveResult result;
    try {
        result = Vouchers::SaveVoucher(table_, request);
    } catch (const DbError& e) {
        MsgCritical(VoucherText::NotSaved + e.message());
        return;
    }

    using Vouchers::Refusal;
    switch (result.refusal) {
    case Refusal::None:
        break;
    case Refusal::NoLines:
        MsgCritical(VoucherText::NoEntry);
        cmbPartyName->setFocus();
        return;
    case Refusal::Duplicate:
    case Refusal::OpeningNumber:
    case Refusal::NumberTooLarge:
        MsgCritical(Vouchers::RefusalText(result.refusal));
        txtVoucherNo->setFocus();
        return;
    case Refusal::DateClosed:
    case Refusal::ClosingDateMissing:
        MsgCritical(Vouchers::RefusalText(result.refusal));
        if (result.refusal == Refusal::DateClosed)
            mskDate->setFocus();
        return;
    default:
        MsgCritical(Vouchers::RefusalText(result.refusal));
        return;
    }

    SavedVoucher = result.saved;
    rt().WorkingDate = result.saved.date;
    if (mode == VoucherModes::New) {
        MsgInformation(result.renumbered
                           ? VoucherText::SavedUnder.arg(header.number).arg(result.saved.number)
                           : VoucherText::Saved);
        txtTotalDebit->clear();
        txtTotalCredit->clear();
        txtCCashInHand->clear();
        cmbVoucherType->setFocus();
        try {
            ReadCashInHand();
            txtPCashInHand->setText(Vouchers::CashShown(previousCash(), AmountDecimals()));
            proposedNumber_ = NextVoucherNumber(result.saved.type);
            txtVoucherNo->setText(QString::number(proposedNumber_));
        } catch (const DbError& e) {
            MsgCritical(e.message());
        }
        refreshGrid();
        return;
    }

    MsgInformation(VoucherText::Modified);
    txtTotalDebit->clear();
    txtTotalCredit->clear();
    loaded_.reset();
    // Back at the search, which names the voucher as it now stands.
    SetComboText(cmbModifyVoucherType, result.saved.type);
    txtShowVoucherNo->setText(QString::number(result.saved.number));
    ShowDate(result.saved.date, mskDateModifyVoucher);
    showCashBoxes(false);
    refreshGrid();
    switchFrame(false, cmbModifyVoucherType);
}

void frmJournalVoucher::cmdDeleteVoucher_Click()
{
    // A service entry's or stock issue's voucher goes with its record; asking
    // first would be idle.
    if (rt().VoucherFormMode == VoucherModes::Modify && loaded_) {
        if (const Vouchers::Refusal r = Vouchers::OwnedTypeRefusal(loaded_->key.type); r != Vouchers::Refusal::None) {
            MsgCritical(Vouchers::RefusalText(r));
            return;
        }
    }
    if (!MsgYesNoCritical(VoucherText::DeleteQuestion))
        return;
    rt().WorkingDate = DateOf(mskDate);
    const QString mode = rt().VoucherFormMode;
    if (mode == VoucherModes::Modify) {
        if (!loaded_)
            return;
        rt().OldVoucherDate = loaded_->key.date;
        Vouchers::SaveResult result;
        try {
            result = Vouchers::DeleteVoucher(*loaded_);
        } catch (const DbError& e) {
            MsgCritical(VoucherText::NotDeleted + e.message());
            return;
        }
        if (result.refusal != Vouchers::Refusal::None) {
            MsgCritical(Vouchers::RefusalText(result.refusal));
            return;
        }
        MsgInformation(VoucherText::Deleted);
        loaded_.reset();
    } else if (mode != VoucherModes::New) {
        return;
    }
    // The lines are discarded; should the closing question be answered No,
    // the window stays with an empty voucher (MODIFY: back at the search).
    try {
        table_.clear();
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
    txtTotalDebit->clear();
    txtTotalCredit->clear();
    txtCCashInHand->clear();
    refreshGrid();
    if (mode == VoucherModes::Modify) {
        showCashBoxes(false);
        switchFrame(false, cmbModifyVoucherType);
    }
    Unload();
}

void frmJournalVoucher::cmdAddParty_Click()
{
    // Through the main window's item, so a withheld CREATE ACCOUNT stays withheld.
    RunItem(QStringLiteral("mnuPPartyInfo"));
}

bool frmJournalVoucher::cmdPrint_Check()
{
    if (SavedVoucher.number > 0)
        return true;
    MsgCritical(VoucherText::SaveBeforePrint);
    txtVoucherNo->setFocus();
    return false;
}

void frmJournalVoucher::cmdPrint_Click()
{
    // The voucher saved last, by the key it was written with: not the
    // number box, which already shows the next number, nor a voucher
    // viewed since and not saved.
    if (SavedVoucher.number <= 0)
        return;
    cmdPrint->setEnabled(false);
    PrintSingleVoucher(SavedVoucher);
    cmdPrint->setEnabled(true);
    cmdPrint->setFocus();
}

// ---------------------------------------------------- Voucher-number frame

bool frmJournalVoucher::cmdVoucherNoOkay_Check()
{
    return CheckDate(mskDateModifyVoucher);
}

void frmJournalVoucher::cmdVoucherNoOkay_Click()
{
    // A VIEW discards whatever the work table holds first.
    loaded_.reset();
    try {
        table_.clear();
    } catch (const DbError& e) {
        MsgCritical(e.message());
        return;
    }
    const std::optional<qint64> number = numberOf(txtShowVoucherNo->text());
    if (!number) {
        MsgCritical(VoucherText::ShowNumberMissing);
        txtShowVoucherNo->setFocus();
        return;
    }
    VoucherKey key;
    key.type = cmbModifyVoucherType->currentText();
    key.number = *number;
    key.date = DateOf(mskDateModifyVoucher);
    if (key.type.isEmpty()) {
        MsgCritical(VoucherText::TypeMissing);
        cmbModifyVoucherType->setFocus();
        return;
    }
    if (!key.date.isValid()) {
        CheckDate(mskDateModifyVoucher);
        return;
    }
    if (key.number == Postings::OpeningVoucherNo) {
        MsgCritical(VoucherText::OpeningNumber);
        txtShowVoucherNo->setFocus();
        return;
    }
    rt().WorkingDate = key.date;

    std::optional<Vouchers::Loaded> loaded;
    try {
        loaded = Vouchers::LoadForModify(table_, key);
        if (!loaded) {
            MsgCritical(VoucherText::NotFound);
            txtShowVoucherNo->setFocus();
            return;
        }
        FillPartyNamesExceptCash(cmbPartyName);
        if (cmbPartyName->count() > 0)
            SetComboText(cmbPartyName, cmbPartyName->itemText(0));
        // The cash before the voucher's day.
        ReadCashInHand(key.date);
        txtPCashInHand->setText(Vouchers::CashShown(previousCash(), LoadedCashDecimals));
    } catch (const DbError& e) {
        MsgCritical(e.message());
        return;
    }
    loaded_ = loaded;
    {
        const QuietFocus quiet(quiet_);
        ShowDate(key.date, mskDate);
    }
    {
        const QSignalBlocker block(cmbVoucherType);
        cmbVoucherType->clear();
        cmbVoucherType->addItem(key.type);
        cmbVoucherType->setCurrentIndex(0);
    }
    cmbVoucherType_Change();
    txtVoucherNo->setText(QString::number(key.number));
    proposedNumber_ = 0;
    if (const QString title = Vouchers::TitleOf(key.type); !title.isEmpty())
        lblTitle->setText(title);
    refreshGrid();
    txtCCashInHand->clear();
    try {
        if (const std::optional<WorkTotals> t = showTotals(false); t && Vouchers::IsCashVoucher(key.type))
            showCurrentCash(*t, LoadedCashDecimals);
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
    showCashBoxes(true);
    switchFrame(true, mskDate);
}

void frmJournalVoucher::cmdVoucherNoCancel_Click()
{
    Hide();
}

bool frmJournalVoucher::cmdSearch_Check()
{
    return CheckDate(mskDateFrom) && CheckDate(mskDateTo);
}

void frmJournalVoucher::cmdSearch_Click()
{
    const QDate from = DateOf(mskDateFrom);
    const QDate to = DateOf(mskDateTo);
    // Reached without the check: it says which date is wrong.
    if (!from.isValid() || !to.isValid()) {
        cmdSearch_Check();
        return;
    }
    cmdSearch->setEnabled(false);
    rt().ReportStartDate = from;
    rt().ReportEndDate = to;
    // The order of the two dates is not tested: a period that starts after
    // it ends lists nothing.
    // The grid lays out its captions and widths again with each fill.
    try {
        dg->bindRows(Vouchers::VouchersInPeriod(from, to));
    } catch (const DbError& e) {
        dg->clearRows();
        MsgCritical(e.message());
    }
    cmdSearch->setEnabled(true);
    cmdSearch->setFocus();
}

void frmJournalVoucher::dg_Click()
{
    const int row = dg->currentRow();
    if (row < 0)
        return;
    // The type list holds the types of the postings when it was filled; a
    // type posted since is found by refilling it.
    const QString type = dg->value(row, SearchType).toString();
    int i = cmbModifyVoucherType->findText(type, Qt::MatchFixedString);
    if (i < 0) {
        try {
            FillList(cmbModifyVoucherType, Vouchers::TypesInLedger());
        } catch (const DbError& e) {
            MsgCritical(e.message());
        }
        i = cmbModifyVoucherType->findText(type, Qt::MatchFixedString);
        if (i < 0) {
            cmbModifyVoucherType->addItem(type);
            i = cmbModifyVoucherType->count() - 1;
        }
    }
    cmbModifyVoucherType->setCurrentIndex(i);
    txtShowVoucherNo->setText(QString::number(dg->value(row, SearchNumber).toLongLong()));
    ShowDate(Dates::fromDb(dg->value(row, SearchDate)), mskDateModifyVoucher);
}

// ------------------------------------------------------------ Main window

void OpenVoucherEntry(const QString& type)
{
    frmJournalVoucher::EnterVoucher(type);
}

void OpenModifyVoucher()
{
    frmJournalVoucher::ModifyVoucher();
}
