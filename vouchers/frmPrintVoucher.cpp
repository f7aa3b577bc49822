/*
 * Builds the PRINT VOUCHER window as two same-sized frames at the same spot, laid out in twips,
 * and wires each print button to a Check handler that runs before its Click. Form_Load centres the
 * frames and buttons, fills both type combos from one read of the posted voucher types, and sets
 * the period from the stored closing date. The two Open functions choose which frame is visible on
 * the one shared instance. A single-voucher print stores the working date in the run state before
 * printing. A period print stores the start and end dates in the run state, then launches the
 * report of the checked option.
 */
#include "vouchers/frmPrintVoucher.h"

#include "core/data/Clock.h"
#include "core/forms/Chrome.h"
#include "core/forms/DateChecks.h"
#include "core/forms/Events.h"
#include "core/forms/Fields.h"
#include "core/forms/FormKit.h"
#include "core/forms/MaskBox.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "core/viewer/ShowReport.h"
#include "vouchers/VoucherPrints.h"
#include "vouchers/VoucherReports.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace frmPrintVoucherLocal {

// The design, in twips. Both frames stand at one place.
constexpr int OuterWidth = 6600;
constexpr int OuterHeight = 5880;
constexpr int Margin = 120;
// 6600 - 2 * 120 = 6360 twips, so the title and button frames keep a 120-twip margin on each side.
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
// Places the button frame one margin above the outer bottom: 5880 - 780 - 120 = 4980 twips.
constexpr int ButtonFrameTop = OuterHeight - ButtonFrameHeight - Margin;
constexpr int ButtonWidth = 1350;
constexpr int ButtonHeight = 495;
// The options of the date-range frame.
constexpr int OptionLeft = 600;
constexpr int OptionWidth = 5200;

int rowTop(int row)
{
    // Row 0 starts at 1170, below the title frame's end at 120 + 810 = 930. Row 6, the last one
    // used, starts at 1170 + 6 * 480 = 4050 and ends at 4380, above the button frame at 4980.
    return FirstRowTop + row * RowStep;
}

// A field label, and a date box, on a row of a frame.
QLabel* rowLabel(QWidget* parent, const QString& text, int row)
{
    QLabel* l = MakeFieldLabel(parent, text);
    Twips::setGeometry(l, LabelLeft, rowTop(row), LabelWidth, BoxHeight);
    return l;
}

MaskBox* rowDate(QWidget* parent, const QString& name, int row)
{
    MaskBox* m = MakeMask(parent, name, MaskBox::DateMask);
    Twips::setGeometry(m, BoxLeft, rowTop(row), DateWidth, BoxHeight);
    return m;
}

QRadioButton* makeOption(const QString& name, const QString& caption, QWidget* parent, int row)
{
    auto* o = new QRadioButton(caption, parent);
    o->setObjectName(name);
    o->setStyleSheet(QStringLiteral("font-weight: bold;"));
    Twips::setGeometry(o, OptionLeft, rowTop(row), OptionWidth, BoxHeight);
    return o;
}

} // namespace frmPrintVoucherLocal

frmPrintVoucher::frmPrintVoucher()
{
    using namespace frmPrintVoucherLocal;
    setObjectName(QStringLiteral("frmPrintVoucher"));
    setWindowTitle(PrintVoucherText::Caption);
    ShortCaption = PrintVoucherText::Caption;

    // The frame that prints one voucher, found by its type, number and date.
    frOuterVoucherNo = MakeFrame(this, QStringLiteral("frOuterVoucherNo"));
    // Both outer frames take the same rectangle at 0,0, so only one may be visible at a time;
    // OpenPrintVoucher and OpenPrintVoucherByDates hide the other.
    Twips::setGeometry(frOuterVoucherNo, 0, 0, OuterWidth, OuterHeight);
    frVoucherNo = MakeFrame(frOuterVoucherNo, QStringLiteral("frVoucherNo"));
    Twips::setGeometry(frVoucherNo, Margin, Margin, InnerWidth, TitleFrameHeight);
    lblVoucherNo = MakeTitle(frVoucherNo, QStringLiteral("lblVoucherNo"), PrintVoucherText::Caption);

    rowLabel(frOuterVoucherNo, QStringLiteral("VOUCHER TYPE:"), 2);
    cmbVoucherType = MakeCombo(frOuterVoucherNo, QStringLiteral("cmbVoucherType"), true);
    Twips::setGeometry(cmbVoucherType, BoxLeft, rowTop(2), DateWidth, BoxHeight);
    rowLabel(frOuterVoucherNo, QStringLiteral("VOUCHER #:"), 3);
    txtShowVoucherNo = new QLineEdit(frOuterVoucherNo);
    txtShowVoucherNo->setObjectName(QStringLiteral("txtShowVoucherNo"));
    // An 11-digit limit, together with the digits-only binding below, keeps the number within
    // range of the toLongLong conversion in cmdVoucherNoOkay_Click.
    Events::of(txtShowVoucherNo)->MaxLength = 11;
    Twips::setGeometry(txtShowVoucherNo, BoxLeft, rowTop(3), DateWidth, BoxHeight);
    rowLabel(frOuterVoucherNo, QStringLiteral("DATE:"), 4);
    mskDate = rowDate(frOuterVoucherNo, QStringLiteral("mskDate"), 4);

    frButtonVoucherNo = MakeFrame(frOuterVoucherNo, QStringLiteral("frButtonVoucherNo"));
    Twips::setGeometry(frButtonVoucherNo, Margin, ButtonFrameTop, InnerWidth, ButtonFrameHeight);
    cmdVoucherNoOkay = MakePictureButton(frButtonVoucherNo, QStringLiteral("cmdVoucherNoOkay"), QStringLiteral("PRINT"));
    cmdVoucherNoCancel = MakePictureButton(frButtonVoucherNo, QStringLiteral("cmdVoucherNoCancel"),
                                           QStringLiteral("CANCEL"));

    // The frame of the reports over a period: the cash book, the listings,
    // the crash report and record tracking; it stands where the other does.
    frOuterVoucherDate = MakeFrame(this, QStringLiteral("frOuterVoucherDate"));
    Twips::setGeometry(frOuterVoucherDate, 0, 0, OuterWidth, OuterHeight);
    frClosingDate = MakeFrame(frOuterVoucherDate, QStringLiteral("frClosingDate"));
    Twips::setGeometry(frClosingDate, Margin, Margin, InnerWidth, TitleFrameHeight);
    lblClosingDate = MakeTitle(frClosingDate, QStringLiteral("lblClosingDate"), PrintVoucherText::Caption);

    rowLabel(frOuterVoucherDate, QStringLiteral("DATE FROM:"), 0);
    mskDateFrom = rowDate(frOuterVoucherDate, QStringLiteral("mskDateFrom"), 0);
    rowLabel(frOuterVoucherDate, QStringLiteral("DATE TO:"), 1);
    mskDateTo = rowDate(frOuterVoucherDate, QStringLiteral("mskDateTo"), 1);
    optCashBook = makeOption(QStringLiteral("optCashBook"), QStringLiteral("CASH BOOK /  DAY BOOK"), frOuterVoucherDate, 2);
    optVoucherListing = makeOption(QStringLiteral("optVoucherListing"), QStringLiteral("VOUCHER LISTING:"),
                                   frOuterVoucherDate, 3);
    // Narrowed so the type combo fits beside the option: the combo starts at 600 + 2760 = 3360, 60
    // twips after the option ends, and ends at 4560.
    Twips::setWidth(optVoucherListing, 2700);
    cmbVoucherListing = MakeCombo(frOuterVoucherDate, QStringLiteral("cmbVoucherListing"), true);
    Twips::setGeometry(cmbVoucherListing, OptionLeft + 2760, rowTop(3), 1200, BoxHeight);
    optVoucherCrashReport = makeOption(QStringLiteral("optVoucherCrashReport"),
                                       QStringLiteral("VOUCHER CRASH REPORT UPTO DATE"), frOuterVoucherDate, 4);
    optDailyTransactionList = makeOption(QStringLiteral("optDailyTransactionList"), QStringLiteral("DAIL TRANSACTION LIST"),
                                         frOuterVoucherDate, 5);
    optRecordTracking = makeOption(QStringLiteral("optRecordTracking"), QStringLiteral("RECORDING TRACKING"),
                                   frOuterVoucherDate, 6);
    // The group makes the five options exclusive, and the else-if chain in cmdSearch_Click relies
    // on exactly one being checked; cash book is checked so a fresh window has a choice.
    auto* options = new QButtonGroup(this);
    for (QRadioButton* o : {optCashBook, optVoucherListing, optVoucherCrashReport, optDailyTransactionList,
                            optRecordTracking})
        options->addButton(o);
    optCashBook->setChecked(true);

    frButtonVoucherDate = MakeFrame(frOuterVoucherDate, QStringLiteral("frButtonVoucherDate"));
    Twips::setGeometry(frButtonVoucherDate, Margin, ButtonFrameTop, InnerWidth, ButtonFrameHeight);
    cmdSearch = MakePictureButton(frButtonVoucherDate, QStringLiteral("cmdSearch"), QStringLiteral("PRINT"));
    cmdVoucherCancel = MakePictureButton(frButtonVoucherDate, QStringLiteral("cmdVoucherCancel"),
                                         QStringLiteral("CANCEL"));
    // Every button at its size in the middle of its frame's height; Form_Load centres the pairs.
    for (QPushButton* b : {cmdVoucherNoOkay, cmdVoucherNoCancel, cmdSearch, cmdVoucherCancel})
        Twips::setGeometry(b, 0, (ButtonFrameHeight - ButtonHeight) / 2, ButtonWidth, ButtonHeight);

    QWidget* singleOrder[] = {cmbVoucherType, txtShowVoucherNo, mskDate, cmdVoucherNoOkay, cmdVoucherNoCancel};
    // Links each widget to the next one in the array, so the loop starts at 1 and pairs element
    // i-1 with i.
    for (size_t i = 1; i < std::size(singleOrder); ++i)
        setTabOrder(singleOrder[i - 1], singleOrder[i]);
    QWidget* rangeOrder[] = {mskDateFrom, mskDateTo, optCashBook, optVoucherListing, cmbVoucherListing,
                             optVoucherCrashReport, optDailyTransactionList, optRecordTracking, cmdSearch,
                             cmdVoucherCancel};
    for (size_t i = 1; i < std::size(rangeOrder); ++i)
        setTabOrder(rangeOrder[i - 1], rangeOrder[i]);

    // Raised above the frames made in this constructor so the close and minimize images are not
    // covered by them.
    imgCancel->raise();
    imgMinimize->raise();

    // Field routines.
    Bind::combo(cmbVoucherType);
    Bind::combo(cmbVoucherListing);
    for (MaskBox* box : {mskDate, mskDateFrom, mskDateTo})
        Bind::mask(box);
    Bind::digits(txtShowVoucherNo);

    // A Check returning false stops the Click. The cancel buttons get no Check, so they always
    // unload.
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
    // Layout is finished here rather than in the constructor, so the positions set there for
    // frames and buttons are only provisional.
    CenterFrame(this, frOuterVoucherNo);
    CenterFrame(this, frOuterVoucherDate);
    SetTitleLabel(lblVoucherNo, frVoucherNo);
    SetTitleLabel(lblClosingDate, frClosingDate);
    CentreButtons(frButtonVoucherNo, cmdVoucherNoOkay, cmdVoucherNoCancel);
    CentreButtons(frButtonVoucherDate, cmdSearch, cmdVoucherCancel);

    try {
        // One read fills both combos. Clearing first keeps a reload from doubling the items, and
        // if the read throws, the combos keep whatever they held.
        const QStringList types = PostedVoucherTypes();
        cmbVoucherType->clear();
        cmbVoucherListing->clear();
        cmbVoucherType->addItems(types);
        cmbVoucherListing->addItems(types);
        if (!types.isEmpty()) {
            cmbVoucherType->setCurrentIndex(0);
            cmbVoucherListing->setCurrentIndex(0);
            // The all-types entry is added after index 0 is selected, so it sits last and is not
            // the default. It appears only when at least one type exists.
            cmbVoucherListing->addItem(VoucherReportText::AllTypes);
        } else {
            // With no posted types both combos show empty text, so the single print stops at the
            // TypeMissing message.
            cmbVoucherType->setEditText(QString());
            cmbVoucherListing->setEditText(QString());
        }
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }

    // The first open date is read here from the closing date itself.
    try {
        // For example, a closing date of 31 March gives a from date of 1 April and a to date of
        // today. Without a closing date the boxes keep their previous text.
        const QDate closing = StoredClosingDate();
        if (!closing.isValid()) {
            MsgCritical(DateText::ClosingDateMissing);
        } else {
            ShowDate(closing.addDays(1), mskDateFrom);
            ShowDate(Clock::today(), mskDateTo);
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
    // The number is tested before the type, so with both empty only the number message appears and
    // the focus goes to the number box.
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
    // The date was already validated by cmdVoucherNoOkay_Check, and it is stored in the run state
    // before the print that reads it.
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
    // The button stays disabled while the report is launched, then is re-enabled and the focus
    // returns to the from date.
    cmdSearch->setEnabled(false);
    // The order of the two dates is not tested.
    const QDate from = DateOf(mskDateFrom);
    const QDate to = DateOf(mskDateTo);
    rt().ReportStartDate = from;
    rt().ReportEndDate = to;
    // The options are tested in order and only the first checked one launches. The voucher listing
    // passes the combo's text, which may be the all-types entry.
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
    // Unloading, rather than hiding, makes the next opening rebuild the window and read its lists
    // and dates again.
    Unload();
}

void frmPrintVoucher::cmdVoucherCancel_Click()
{
    // Same as the other cancel: the period frame is unloaded too.
    Unload();
}

void OpenPrintVoucher()
{
    frmPrintVoucher* w = frmPrintVoucher::instance();
    // Showing this frame and hiding the period frame is needed because both occupy the same
    // rectangle.
    w->frOuterVoucherNo->setVisible(true);
    w->frOuterVoucherDate->setVisible(false);
    w->cmdVoucherNoOkay->setVisible(true);
    w->Show();
}

void OpenPrintVoucherByDates()
{
    frmPrintVoucher* w = frmPrintVoucher::instance();
    // Only the frames are toggled here. The print button of the period frame is never hidden
    // elsewhere, so it needs no reset.
    w->frOuterVoucherDate->setVisible(true);
    w->frOuterVoucherNo->setVisible(false);
    w->Show();
}
