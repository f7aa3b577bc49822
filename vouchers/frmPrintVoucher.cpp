#include "vouchers/frmPrintVoucher.h"

#include "core/Chrome.h"
#include "core/DateChecks.h"
#include "core/Events.h"
#include "core/Fields.h"
#include "core/MaskBox.h"
#include "core/RunState.h"
#include "core/Seams.h"
#include "vouchers/VoucherReports.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The design, in twips. Both frames stand at one place.
constexpr int OuterWidth = 6600;
constexpr int OuterHeight = 5880;
constexpr int Margin = 120;
constexpr int InnerWidth = OuterWidth - 2 * Margin;
constexpr int TitleFrameHeight = 810;
constexpr int FirstRowTop = 1170;
constexpr int RowStep = 480;
constexpr int LabelLeft = 300;
constexpr int LabelWidth = 1800;
constexpr int BoxLeft = 2220;
constexpr int BoxHeight = 330;
constexpr int DateWidth = 1350;
constexpr int ButtonFrameHeight = 780;
constexpr int ButtonFrameTop = OuterHeight - ButtonFrameHeight - Margin;
constexpr int ButtonWidth = 1350;
constexpr int ButtonHeight = 495;
// The options of the date-range frame.
constexpr int OptionLeft = 600;
constexpr int OptionWidth = 5200;

int rowTop(int row)
{
    return FirstRowTop + row * RowStep;
}

QFrame* makeFrame(const QString& name, QWidget* parent)
{
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setStyleSheet(QStringLiteral("QFrame#%1 { border: 1px solid rgb(1,124,106); }").arg(name));
    return f;
}

QLabel* makeLabel(const QString& text, QWidget* parent, int row)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setStyleSheet(QStringLiteral("font-weight: bold;"));
    Twips::setGeometry(l, LabelLeft, rowTop(row), LabelWidth, BoxHeight);
    return l;
}

MaskBox* makeDate(const QString& name, QWidget* parent, int row)
{
    auto* m = new MaskBox(QString::fromLatin1(MaskBox::DateMask), parent);
    m->setObjectName(name);
    Twips::setGeometry(m, BoxLeft, rowTop(row), DateWidth, BoxHeight);
    return m;
}

QComboBox* makeCombo(const QString& name, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

QRadioButton* makeOption(const QString& name, const QString& caption, QWidget* parent, int row)
{
    auto* o = new QRadioButton(caption, parent);
    o->setObjectName(name);
    o->setStyleSheet(QStringLiteral("font-weight: bold;"));
    Twips::setGeometry(o, OptionLeft, rowTop(row), OptionWidth, BoxHeight);
    return o;
}

QPushButton* makeButton(const QString& name, const QString& face, QWidget* parent)
{
    auto* b = new QPushButton(face, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setStyleSheet(QStringLiteral(
        "QPushButton { background: rgb(1,124,106); color: white; font-weight: bold; border: 1px solid rgb(0,80,68); }"
        "QPushButton:focus { border: 2px solid black; }"
        "QPushButton:pressed { background: rgb(0,90,76); }"
        "QPushButton:disabled { background: rgb(150,170,165); }"));
    Twips::setGeometry(b, 0, (ButtonFrameHeight - ButtonHeight) / 2, ButtonWidth, ButtonHeight);
    return b;
}

QLabel* makeTitle(const QString& name, QFrame* frame)
{
    auto* l = new QLabel(PrintVoucherText::Caption, frame);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    l->setFont(f);
    return l;
}

// The pair side by side in the middle of its frame, a little apart.
void centrePair(QFrame* frame, QPushButton* first, QPushButton* second)
{
    constexpr int Gap = 120;
    const int f = Twips::width(frame);
    const int a = Twips::width(first);
    const int b = Twips::width(second);
    Twips::setLeft(first, (f - a - b - Gap) / 2);
    Twips::setLeft(second, (f + a - b + Gap) / 2);
}

} // namespace

frmPrintVoucher::frmPrintVoucher()
{
    setObjectName(QStringLiteral("frmPrintVoucher"));
    setWindowTitle(PrintVoucherText::Caption);
    ShortCaption = PrintVoucherText::Caption;

    // ---- One voucher ----
    frOuterVoucherNo = makeFrame(QStringLiteral("frOuterVoucherNo"), this);
    Twips::setGeometry(frOuterVoucherNo, 0, 0, OuterWidth, OuterHeight);
    frVoucherNo = makeFrame(QStringLiteral("frVoucherNo"), frOuterVoucherNo);
    Twips::setGeometry(frVoucherNo, Margin, Margin, InnerWidth, TitleFrameHeight);
    lblVoucherNo = makeTitle(QStringLiteral("lblVoucherNo"), frVoucherNo);

    makeLabel(QStringLiteral("VOUCHER TYPE:"), frOuterVoucherNo, 2);
    cmbVoucherType = makeCombo(QStringLiteral("cmbVoucherType"), frOuterVoucherNo);
    Twips::setGeometry(cmbVoucherType, BoxLeft, rowTop(2), DateWidth, BoxHeight);
    makeLabel(QStringLiteral("VOUCHER #:"), frOuterVoucherNo, 3);
    txtShowVoucherNo = new QLineEdit(frOuterVoucherNo);
    txtShowVoucherNo->setObjectName(QStringLiteral("txtShowVoucherNo"));
    txtShowVoucherNo->setMaxLength(11);
    Twips::setGeometry(txtShowVoucherNo, BoxLeft, rowTop(3), DateWidth, BoxHeight);
    makeLabel(QStringLiteral("DATE:"), frOuterVoucherNo, 4);
    mskDate = makeDate(QStringLiteral("mskDate"), frOuterVoucherNo, 4);

    frButtonVoucherNo = makeFrame(QStringLiteral("frButtonVoucherNo"), frOuterVoucherNo);
    Twips::setGeometry(frButtonVoucherNo, Margin, ButtonFrameTop, InnerWidth, ButtonFrameHeight);
    cmdVoucherNoOkay = makeButton(QStringLiteral("cmdVoucherNoOkay"), QStringLiteral("PRINT"), frButtonVoucherNo);
    cmdVoucherNoCancel = makeButton(QStringLiteral("cmdVoucherNoCancel"), QStringLiteral("CANCEL"), frButtonVoucherNo);

    // ---- Reports over a period ----
    frOuterVoucherDate = makeFrame(QStringLiteral("frOuterVoucherDate"), this);
    Twips::setGeometry(frOuterVoucherDate, 0, 0, OuterWidth, OuterHeight);
    frClosingDate = makeFrame(QStringLiteral("frClosingDate"), frOuterVoucherDate);
    Twips::setGeometry(frClosingDate, Margin, Margin, InnerWidth, TitleFrameHeight);
    lblClosingDate = makeTitle(QStringLiteral("lblClosingDate"), frClosingDate);

    makeLabel(QStringLiteral("DATE FROM:"), frOuterVoucherDate, 0);
    mskDateFrom = makeDate(QStringLiteral("mskDateFrom"), frOuterVoucherDate, 0);
    makeLabel(QStringLiteral("DATE TO:"), frOuterVoucherDate, 1);
    mskDateTo = makeDate(QStringLiteral("mskDateTo"), frOuterVoucherDate, 1);
    optCashBook = makeOption(QStringLiteral("optCashBook"), QStringLiteral("CASH BOOK /  DAY BOOK"), frOuterVoucherDate, 2);
    optVoucherListing = makeOption(QStringLiteral("optVoucherListing"), QStringLiteral("VOUCHER LISTING:"),
                                   frOuterVoucherDate, 3);
    Twips::setWidth(optVoucherListing, 2700);
    cmbVoucherListing = makeCombo(QStringLiteral("cmbVoucherListing"), frOuterVoucherDate);
    Twips::setGeometry(cmbVoucherListing, OptionLeft + 2760, rowTop(3), 1200, BoxHeight);
    optVoucherCrashReport = makeOption(QStringLiteral("optVoucherCrashReport"),
                                       QStringLiteral("VOUCHER CRASH REPORT UPTO DATE"), frOuterVoucherDate, 4);
    optDailyTransactionList = makeOption(QStringLiteral("optDailyTransactionList"), QStringLiteral("DAIL TRANSACTION LIST"),
                                         frOuterVoucherDate, 5);
    optRecordTracking = makeOption(QStringLiteral("optRecordTracking"), QStringLiteral("RECORDING TRACKING"),
                                   frOuterVoucherDate, 6);
    auto* options = new QButtonGroup(this);
    for (QRadioButton* o : {optCashBook, optVoucherListing, optVoucherCrashReport, optDailyTransactionList,
                            optRecordTracking})
        options->addButton(o);
    optCashBook->setChecked(true);

    frButtonVoucherDate = makeFrame(QStringLiteral("frButtonVoucherDate"), frOuterVoucherDate);
    Twips::setGeometry(frButtonVoucherDate, Margin, ButtonFrameTop, InnerWidth, ButtonFrameHeight);
    cmdSearch = makeButton(QStringLiteral("cmdSearch"), QStringLiteral("PRINT"), frButtonVoucherDate);
    cmdVoucherCancel = makeButton(QStringLiteral("cmdVoucherCancel"), QStringLiteral("CANCEL"), frButtonVoucherDate);

    QWidget* singleOrder[] = {cmbVoucherType, txtShowVoucherNo, mskDate, cmdVoucherNoOkay, cmdVoucherNoCancel};
    for (size_t i = 1; i < std::size(singleOrder); ++i)
        setTabOrder(singleOrder[i - 1], singleOrder[i]);
    QWidget* rangeOrder[] = {mskDateFrom, mskDateTo, optCashBook, optVoucherListing, cmbVoucherListing,
                             optVoucherCrashReport, optDailyTransactionList, optRecordTracking, cmdSearch,
                             cmdVoucherCancel};
    for (size_t i = 1; i < std::size(rangeOrder); ++i)
        setTabOrder(rangeOrder[i - 1], rangeOrder[i]);

    imgCancel->raise();
    imgMinimize->raise();

    // Field routines.
    Bind::combo(cmbVoucherType);
    Bind::combo(cmbVoucherListing);
    for (MaskBox* box : {mskDate, mskDateFrom, mskDateTo})
        Bind::mask(box);
    Bind::digits(txtShowVoucherNo);

    Events* ev = Events::of(cmdVoucherNoOkay);
    ev->Check = [this] { return cmdVoucherNoOkay_Check(); };
    ev->Click = [this] { cmdVoucherNoOkay_Click(); };
    ev = Events::of(cmdSearch);
    ev->Check = [this] { return cmdSearch_Check(); };
    ev->Click = [this] { cmdSearch_Click(); };
    Events::of(cmdVoucherNoCancel)->Click = [this] { cmdVoucherNoCancel_Click(); };
    Events::of(cmdVoucherCancel)->Click = [this] { cmdVoucherCancel_Click(); };
}

void frmPrintVoucher::Form_Load()
{
    CenterFrame(this, frOuterVoucherNo);
    CenterFrame(this, frOuterVoucherDate);
    SetTitleLabel(lblVoucherNo, frVoucherNo);
    SetTitleLabel(lblClosingDate, frClosingDate);
    centrePair(frButtonVoucherNo, cmdVoucherNoOkay, cmdVoucherNoCancel);
    centrePair(frButtonVoucherDate, cmdSearch, cmdVoucherCancel);

    try {
        const QStringList types = PostedVoucherTypes();
        cmbVoucherType->clear();
        cmbVoucherListing->clear();
        cmbVoucherType->addItems(types);
        cmbVoucherListing->addItems(types);
        if (!types.isEmpty()) {
            cmbVoucherType->setCurrentIndex(0);
            cmbVoucherListing->setCurrentIndex(0);
            cmbVoucherListing->addItem(VoucherReportText::AllTypes);
        } else {
            cmbVoucherType->setEditText(QString());
            cmbVoucherListing->setEditText(QString());
        }
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }

    // The first open date is read here from the closing date itself.
    try {
        const QDate closing = StoredClosingDate();
        if (!closing.isValid()) {
            MsgCritical(DateText::ClosingDateMissing);
        } else {
            ShowDate(closing.addDays(1), mskDateFrom);
            ShowDate(QDate::currentDate(), mskDateTo);
        }
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
}

bool frmPrintVoucher::cmdVoucherNoOkay_Check()
{
    return CheckDate(mskDate);
}

void frmPrintVoucher::cmdVoucherNoOkay_Click()
{
    if (txtShowVoucherNo->text().isEmpty()) {
        MsgCritical(PrintVoucherText::NumberMissing);
        txtShowVoucherNo->setFocus();
        return;
    }
    if (cmbVoucherType->currentText().isEmpty()) {
        MsgCritical(PrintVoucherText::TypeMissing);
        cmbVoucherType->setFocus();
        return;
    }
    cmdVoucherNoOkay->setEnabled(false);
    rt().WorkingDate = DateOf(mskDate);
    // The number box takes digits alone, at most 11: a whole number always.
    PrintSingleVoucher({cmbVoucherType->currentText(), txtShowVoucherNo->text().toLongLong(), rt().WorkingDate});
    cmdVoucherNoOkay->setEnabled(true);
    cmdVoucherNoOkay->setFocus();
}

bool frmPrintVoucher::cmdSearch_Check()
{
    return CheckDate(mskDateFrom) && CheckDate(mskDateTo);
}

void frmPrintVoucher::cmdSearch_Click()
{
    cmdSearch->setEnabled(false);
    // The order of the two dates is not tested.
    const QDate from = DateOf(mskDateFrom);
    const QDate to = DateOf(mskDateTo);
    rt().ReportStartDate = from;
    rt().ReportEndDate = to;
    if (optCashBook->isChecked())
        ShowReport(CashBookLaunch(from, to));
    else if (optVoucherListing->isChecked())
        ShowReport(VoucherListingLaunch(from, to, cmbVoucherListing->currentText()));
    else if (optVoucherCrashReport->isChecked())
        ShowReport(VoucherCrashReportLaunch(from, to));
    else if (optDailyTransactionList->isChecked())
        ShowReport(DailyTransactionListLaunch(from, to));
    else if (optRecordTracking->isChecked())
        ShowReport(RecordTrackingLaunch(from, to));
    cmdSearch->setEnabled(true);
    mskDateFrom->setFocus();
}

void frmPrintVoucher::cmdVoucherNoCancel_Click()
{
    Unload();
}

void frmPrintVoucher::cmdVoucherCancel_Click()
{
    Unload();
}

void OpenPrintVoucher()
{
    frmPrintVoucher* w = frmPrintVoucher::instance();
    w->frOuterVoucherNo->setVisible(true);
    w->frOuterVoucherDate->setVisible(false);
    w->cmdVoucherNoOkay->setVisible(true);
    w->Show();
}

void OpenPrintVoucherByDates()
{
    frmPrintVoucher* w = frmPrintVoucher::instance();
    w->frOuterVoucherDate->setVisible(true);
    w->frOuterVoucherNo->setVisible(false);
    w->Show();
}
