/*
 * Builds the STOCK REPORTS window from twip constants: a title, four options in one exclusive
 * group, the filter boxes with the two dates, and PRINT and CANCEL. Form_Load centres the window
 * and the buttons, presets the period to the first open date and today, and fills the four lists.
 * cmdSearch_Check is bound as PRINT's check and cmdSearch_Click as its click. The click stores the
 * period in the run state and hands the chosen report's launch to ShowReport. CANCEL unloads the
 * window.
 */
#include "stock/frmStockReports.h"

#include "core/data/Clock.h"
#include "core/forms/Chrome.h"
#include "core/forms/DateChecks.h"
#include "core/forms/Events.h"
#include "core/forms/Fields.h"
#include "core/forms/FormKit.h"
#include "core/forms/LookupBoxes.h"
#include "core/forms/MaskBox.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "core/viewer/ShowReport.h"
#include "stock/Issues.h"
#include "stock/Items.h"
#include "stock/Receipts.h"
#include "stock/StockForms.h"
#include "stock/StockReports.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace frmStockReportsLocal {

// The design, in twips: the options, then the filters and the period, then
// the two buttons.
constexpr int Margin = 120;
constexpr int BoxWidth = 3600;
// The box column plus the widest box plus 90 twips on the right.
constexpr int InnerWidth = StockRows::BoxLeft + BoxWidth + 90;
constexpr int OuterWidth = InnerWidth + 2 * Margin;
// The title frame's top of 90 plus its height of 720 gives 810, and 90 more gives 900.
constexpr int OptionsTop = 900;
// Top(4) is where a fifth row would begin, so the frame holds option rows 0 to 3 plus 105 twips
// below.
constexpr int OptionsHeight = StockRows::Top(4) + 105;
// Each frame starts one Margin below the end of the one above it.
constexpr int FieldsTop = OptionsTop + OptionsHeight + Margin;
// Room for the six filter rows, 0 to 5.
constexpr int FieldsHeight = StockRows::Top(6) + 105;
constexpr int ButtonFrameTop = FieldsTop + FieldsHeight + Margin;
constexpr int ButtonFrameHeight = 690;
constexpr int OuterHeight = ButtonFrameTop + ButtonFrameHeight + Margin;
constexpr int ButtonWidth = 1350;
constexpr int ButtonHeight = 450;

const QString Title = QStringLiteral("STOCK REPORTS");

QRadioButton* option(QWidget* frame, const char* name, const QString& caption, int row)
{
    auto* o = new QRadioButton(caption, frame);
    o->setObjectName(QString::fromLatin1(name));
    o->setStyleSheet(QStringLiteral("font-weight: bold;"));
    // Left 600 and width InnerWidth - 720 end the caption 120 twips inside the frame's right edge.
    Twips::setGeometry(o, 600, StockRows::Top(row), InnerWidth - 720, StockRows::BoxHeight);
    return o;
}

} // namespace frmStockReportsLocal

frmStockReports::frmStockReports()
{
    using namespace frmStockReportsLocal;
    setObjectName(QStringLiteral("frmStockReports"));
    setWindowTitle(Title);
    ShortCaption = Title;

    frOuter = MakeFrame(this, QStringLiteral("frOuter"));
    Twips::setGeometry(frOuter, 0, 0, OuterWidth, OuterHeight);
    frTitle = MakeFrame(frOuter, QStringLiteral("frTitle"));
    Twips::setGeometry(frTitle, Margin, 90, InnerWidth, 720);
    lblTitle = MakeTitle(frTitle, QStringLiteral("lblTitle"), Title);

    frOptions = MakeFrame(frOuter, QStringLiteral("frOptions"));
    Twips::setGeometry(frOptions, Margin, OptionsTop, InnerWidth, OptionsHeight);
    optStockPurchase = option(frOptions, "optStockPurchase", QStringLiteral("STOCK PURCHASE REPORT"), 0);
    optStockIssue = option(frOptions, "optStockIssue", QStringLiteral("STOCK ISSUE REPORT"), 1);
    optStockSummary = option(frOptions, "optStockSummary", QStringLiteral("STOCK SUMMARY UPTO DATE"), 2);
    optLedgerOfStock = option(frOptions, "optLedgerOfStock", QStringLiteral("LEDGER OF STOCK"), 3);
    // The group keeps only one option checked at a time.
    auto* options = new QButtonGroup(this);
    for (QRadioButton* o : {optStockPurchase, optStockIssue, optStockSummary, optLedgerOfStock})
        options->addButton(o);
    // Every opening starts on the purchases report.
    optStockPurchase->setChecked(true);

    frFields = MakeFrame(frOuter, QStringLiteral("frFields"));
    Twips::setGeometry(frFields, Margin, FieldsTop, InnerWidth, FieldsHeight);
    RowLabel(frFields, QStringLiteral("PARTY NAME:"), 0);
    cmbPartyName = RowCombo(frFields, "cmbPartyName", 0, BoxWidth);
    RowLabel(frFields, QStringLiteral("ITEM NAME:"), 1);
    cmbItemName = RowCombo(frFields, "cmbItemName", 1, BoxWidth);
    RowLabel(frFields, QStringLiteral("ISSUED BY:"), 2);
    cmbIssuedBy = RowCombo(frFields, "cmbIssuedBy", 2, BoxWidth);
    RowLabel(frFields, QStringLiteral("VEHICLE #:"), 3);
    cmbVehicleNo = RowCombo(frFields, "cmbVehicleNo", 3, BoxWidth);
    RowLabel(frFields, QStringLiteral("DATE FROM:"), 4);
    mskDateFrom = MakeMask(frFields, QStringLiteral("mskDateFrom"), MaskBox::DateMask);
    // The date boxes are 1200 twips wide rather than BoxWidth.
    Twips::setGeometry(mskDateFrom, StockRows::BoxLeft, StockRows::Top(4), 1200, StockRows::BoxHeight);
    RowLabel(frFields, QStringLiteral("DATE TO:"), 5);
    mskDateTo = MakeMask(frFields, QStringLiteral("mskDateTo"), MaskBox::DateMask);
    Twips::setGeometry(mskDateTo, StockRows::BoxLeft, StockRows::Top(5), 1200, StockRows::BoxHeight);

    frButton = MakeFrame(frOuter, QStringLiteral("frButton"));
    Twips::setGeometry(frButton, Margin, ButtonFrameTop, InnerWidth, ButtonFrameHeight);
    cmdSearch = MakePictureButton(frButton, QStringLiteral("cmdSearch"), QStringLiteral("PRINT"));
    cmdCancel = MakePictureButton(frButton, QStringLiteral("cmdCancel"), QStringLiteral("CANCEL"));
    for (QPushButton* b : {cmdSearch, cmdCancel})
        Twips::setGeometry(b, 0, (ButtonFrameHeight - ButtonHeight) / 2, ButtonWidth, ButtonHeight);

    QWidget* order[] = {optStockPurchase, optStockIssue, optStockSummary, optLedgerOfStock, cmbPartyName,
                        cmbItemName, cmbIssuedBy, cmbVehicleNo, mskDateFrom, mskDateTo, cmdSearch, cmdCancel};
    // Each pair links one widget to the next, so the loop starts at the second entry.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    // Raised so the frames made here do not cover them.
    imgCancel->raise();
    imgMinimize->raise();

    // Field routines.
    for (QComboBox* box : {cmbPartyName, cmbItemName, cmbIssuedBy}) {
        Events* ev = Events::of(box);
        ev->GotFocus = [box] { ComboGotFocus(box); };
        // Enter is turned into Tab before the common text key handling.
        ev->KeyPress = [](int& k) { ComboEnterToTab(k); TextKeyPress(k); };
        ev->LostFocus = [box] { FieldLostFocus(box); };
    }
    Bind::combo(cmbVehicleNo, true);
    for (MaskBox* box : {mskDateFrom, mskDateTo}) {
        Events* ev = Events::of(box);
        ev->GotFocus = [box] { MaskGotFocus(box); };
        ev->KeyPress = [](int& k) { EnterToTab(k); MaskDigitsKeyPress(k); };
        ev->LostFocus = [box] { FieldLostFocus(box); };
    }
    Events* ev = Events::of(cmdSearch);
    // A false return stops PRINT before the click runs.
    ev->Check = [this] { return cmdSearch_Check(); };
    ev->Click = [this] { cmdSearch_Click(); };
    Events::of(cmdCancel)->Click = [this] { cmdCancel_Click(); };
}

void frmStockReports::Form_Load()
{
    CenterFrame(this, frOuter);
    SetTitleLabel(lblTitle, frTitle);
    // 240 twips are left between the two buttons.
    CentreButtons(frButton, cmdSearch, cmdCancel, 240);
    ShowFirstOpenDate(mskDateFrom);
    ShowDate(Clock::today(), mskDateTo);
    // One DbError stops the remaining fills, leaving the later lists empty.
    try {
        FillList(cmbPartyName, StockPartyNames());
        FillList(cmbItemName, ItemNames());
        FillList(cmbIssuedBy, IssuedByNames());
        FillList(cmbVehicleNo, VehicleNos());
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
}

bool frmStockReports::cmdSearch_Check()
{
    // If DATE FROM is invalid, DATE TO is not checked.
    if (!CheckDate(mskDateFrom) || !CheckDate(mskDateTo))
        return false;
    // Only the ledger needs a stored item; the other reports go ahead with any item text.
    if (!optLedgerOfStock->isChecked())
        return true;
    // The ledger of no item would be a page of zeros under an empty heading.
    try {
        // A database error shows its message and stops the report.
        if (ItemNamed(cmbItemName->currentText()))
            return true;
    } catch (const DbError& e) {
        MsgCritical(e.message());
        return false;
    }
    MsgCritical(StockText::ItemMissing);
    cmbItemName->setFocus();
    return false;
}

void frmStockReports::cmdSearch_Click()
{
    const QDate from = DateOf(mskDateFrom);
    const QDate to = DateOf(mskDateTo);
    // Stored for every option, including the summary, which is launched with no dates.
    rt().ReportStartDate = from;
    rt().ReportEndDate = to;
    // The masks' texts go to the launches beside the parsed dates.
    const QString fromText = mskDateFrom->Text();
    const QString toText = mskDateTo->Text();
    // Only one option can be checked, so exactly one branch runs once the group holds a checked
    // option.
    if (optStockPurchase->isChecked())
        ShowReport(StockPurchaseLaunch(from, to, cmbPartyName->currentText(), cmbItemName->currentText(), fromText,
                                       toText));
    else if (optStockIssue->isChecked())
        ShowReport(StockIssueLaunch(from, to, cmbVehicleNo->currentText(), cmbIssuedBy->currentText(),
                                    cmbItemName->currentText(), fromText, toText));
    else if (optStockSummary->isChecked())
        ShowReport(StockSummaryLaunch());
    else if (optLedgerOfStock->isChecked())
        ShowReport(LedgerOfStockLaunch(cmbItemName->currentText(), from, to, fromText, toText));
}

void frmStockReports::cmdCancel_Click()
{
    Unload();
}

void OpenStockReports()
{
    // The window opens with whatever Form_Load or an earlier session left in it.
    frmStockReports::instance()->Show();
}
