#include "admin/frmUserRights.h"

#include "admin/UserAccounts.h"
#include "core/data/DbConnection.h"
#include "core/data/RunState.h"
#include "core/forms/Chrome.h"
#include "core/forms/Events.h"
#include "core/forms/FormKit.h"
#include "core/forms/Seams.h"

#include <QCheckBox>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>
#include <limits>

namespace UserRights {

const QList<Box>& Boxes()
{
    static const QList<Box> boxes = {
        {"Frame6", "mnuViewVehicleReport", "VIEW VEHICLE REPORT"},
        {"Frame6", "mnuDeleteVehicleDetail", "DELETE VEHICLE DETAIL"},
        {"Frame6", "mnuVehicle", "VEHICLE"},
        {"Frame6", "mnuModifyVehicleDetail", "MODIFY VEHICLE DETAIL"},
        {"Frame6", "mnuEnterVehicleDetail", "ENTER VEHICLE DETAIL"},
        {"Frame5", "mnuEnterHotelDetail", "ENTER HOTEL DETAIL"},
        {"Frame5", "mnuModifyHotelDetail", "MODIFY HOTEL DETAIL"},
        {"Frame5", "mnuHotel", "HOTEL"},
        {"Frame5", "mnuDeleteHotelDetail", "DELETE HOTEL DETAIL"},
        {"Frame5", "mnuViewHotelReports", "VIEW HOTEL REPORTS"},
        {"Frame4", "mnuEnterStockIssue", "ENTER STOCK ISSUE"},
        {"Frame4", "mnuSparePart", "SPARE PART"},
        {"Frame4", "mnuModifyStockIssue", "MODIFY STOCK ISSUE"},
        {"Frame4", "mnuDeleteStockReceive", "DELETE STOCK RECEIVE"},
        {"Frame4", "mnuModifyStockReceive", "MODIFY STOCK RECEIVE"},
        {"Frame4", "mnuEnterStockReceive", "ENTER STOCK RECEIVE"},
        {"Frame4", "mnuViewItemCoding", "VIEW ITEM CODING"},
        {"Frame4", "mnuDeleteStockIssue", "DELETE STOCK ISSUE"},
        {"Frame4", "mnuViewStockReports", "VIEW STOCK REPORTS"},
        {"Frame4", "mnuItemCoding", "ITEM CODING"},
        {"Frame9", "mnuSearch", "SEARCH COMMAND"},
        {"Frame9", "mnuAlert", "ALERT"},
        {"Frame9", "mnuEndYearProcessing", "END YEAR PROCESSING"},
        {"Frame9", "mnuUBackUp", "BACK UP"},
        {"Frame9", "mnuUNewUser", "CREATE NEW USER"},
        {"Frame9", "mnuUChangePassword", "CHANGE PASSWORD"},
        {"Frame9", "mnuUUpdateUser", "UPDATE USER"},
        {"Frame9", "mnuUClosingDate", "CLOSING DATE"},
        {"Frame9", "mnuUtilities", "UTILITIES"},
        {"Frame9", "mnuUEnterCareOf", "ENTER CARE OF PERSON"},
        {"Frame13", "mnuPrintOtherServicesRegister", "VIEW DEBIT/CREDIT REGISTER"},
        {"Frame13", "mnuOtherServicesInvoice", "DEBIT CREDIT INVOICE"},
        {"Frame13", "mnuOtherServices", "LEDGER ENTRY"},
        {"Frame13", "mnuModifyOtherServices", "MODIFY LEDGER ENTRIES"},
        {"Frame13", "mnuEnterOtherServices", "LEDGER ENTRIES"},
        {"Frame3", "mnuAllPartyLedger", "ALL PARTY LEDGER"},
        {"Frame3", "mnuPPartyPositionSingleDateNameWise", "ORDER BY NAME"},
        {"Frame3", "mnuPPartyPositionUpTo", "PARTY POSITION UPTO"},
        {"Frame3", "mnuPPartyPositionSingleDateAccountWise", "ORDER BY ACCOUNT"},
        {"Frame3", "mnuPPartyPositionNameWise", "ORDER BY NAME"},
        {"Frame3", "mnuPPartyPositionAccountWise", "ORDER BY ACCOUNT"},
        {"Frame3", "mnuBalanceSheet", "BALANCE SHEET"},
        {"Frame3", "mnuPPartyPosition", "PARTY POSITION"},
        {"Frame3", "mnuPPLedgerOfAccount", "LEDGER OF ACCOUNT"},
        {"Frame3", "mnuPPProfitAndLoss", "PROFIT AND LOSS"},
        {"Frame3", "mnuLedgerOfAccountByVoucher", "LEDGER OF ACCOUNT BY VOUCHER"},
        {"Frame3", "mnuComparisonReports", "COMPARISON REPORTS"},
        {"Frame3", "mnuASingleCareOfRecoveryReport", "SINGLE CARE OF"},
        {"Frame3", "mnuAAllCareOfRecoveryReport", "ALL CARE OF"},
        {"Frame3", "mnuARecoveryReport", "RECOVERY REPORT"},
        {"Frame2", "mnuVVoucherListing", "VOUCHER LISTING"},
        {"Frame2", "mnuCashReceipt", "CASH RECEIPT"},
        {"Frame2", "mnuRecordTracking", "RECORD TRACKING"},
        {"Frame2", "mnuPOpeningBalance", "OPENING BALANCE"},
        {"Frame2", "mnuPSingleVoucher", "PRINT VOUCHER"},
        {"Frame2", "mnuCashAndBanks", "CASH AND BANKS"},
        {"Frame2", "mnuPMultipleVoucher", "CASH BOOK B/W TWO DATES"},
        {"Frame2", "mnuCashAndBanksUptoDate", "UPTO DATE"},
        {"Frame2", "mnuDailyTransactionList", "DAILY TRANSACTION LIST"},
        {"Frame2", "mnuPDailyJournalVoucher", "DAILY JOURNAL VOUCHER"},
        {"Frame2", "mnuDebitList", "DEBIT LIST"},
        {"Frame2", "mnuCreditList", "CREDIT LIST"},
        {"Frame2", "mnuPPrintParty", "VIEW/PRINT REPORTS"},
        {"Frame2", "mnuPModifyBalance", "MODIFY BALANCE"},
        {"Frame2", "mnuTrialBalance", "TRIAL BALANCE"},
        {"Frame1", "mnuAccount", "ACCOUNT"},
        {"Frame1", "mnuPChartOfAccountNameWise", "NAME WISE"},
        {"Frame1", "mnuPChartOfAccountAccountWise", "ACCOUNT WISE"},
        {"Frame1", "mnuPPChartOfAccount", "CHART OF ACCOUNT"},
        {"Frame1", "mnuPDebitCreditAccount", "DEBIT/CREDIT ACCOUNT"},
        {"Frame1", "mnuPModifyJournalVoucher", "MODIFY VOUCHER"},
        {"Frame1", "mnuPBankReceivedVoucher", "BANK RECEIVED VOUCHER"},
        {"Frame1", "mnuPBankPaidVoucher", "BANK PAID VOUCHER"},
        {"Frame1", "mnuPCashReceivedVoucher", "CASH RECEIVED VOUCHER"},
        {"Frame1", "mnuPCashPaidVoucher", "CASH PAID VOUCHER"},
        {"Frame1", "mnuPJournalVoucher", "JOURNAL VOUCHER"},
        {"Frame1", "mnuPEnterVoucher", "ENTER VOUCHER"},
        {"Frame1", "mnuPModifyPartyInfo", "MODIFY ACCOUNT"},
        {"Frame1", "mnuPPartyInfo", "CREATE ACCOUNT"},
        {"Frame1", "mnuPTrialBalance", "PARTY BALANCES"},
    };
    return boxes;
}

const QList<Tab>& Tabs()
{
    static const QList<Tab> tabs = {
        {"ACCOUNTS", {QStringLiteral("Frame1"), QStringLiteral("Frame2"), QStringLiteral("Frame3")}},
        {"LEDGER ENTRIES", {QStringLiteral("Frame13"), QStringLiteral("Frame5"), QStringLiteral("Frame6")}},
        {"STOCK", {QStringLiteral("Frame4")}},
        {"UTILITIES", {QStringLiteral("Frame9")}},
    };
    return tabs;
}

} // namespace UserRights

namespace {

// Where each box shows: in its frame the boxes stand in the main menu's
// order, each indented by its depth in the menu below the frame's first
// level, so that the two "ORDER BY NAME" boxes, say, each stand under their
// own title. (The control order, which the stored list follows, is another.)
struct Place {
    const char* name;
    int depth;
};
const Place MenuOrder[] = {
    {"mnuAccount", 0}, {"mnuPPartyInfo", 1}, {"mnuPModifyPartyInfo", 1}, {"mnuPEnterVoucher", 1},
    {"mnuPJournalVoucher", 2}, {"mnuPCashPaidVoucher", 2}, {"mnuPCashReceivedVoucher", 2},
    {"mnuPBankPaidVoucher", 2}, {"mnuPBankReceivedVoucher", 2}, {"mnuPModifyJournalVoucher", 1},
    {"mnuPDebitCreditAccount", 1}, {"mnuPPChartOfAccount", 1}, {"mnuPChartOfAccountAccountWise", 2},
    {"mnuPChartOfAccountNameWise", 2}, {"mnuPTrialBalance", 1}, {"mnuPOpeningBalance", 2},
    {"mnuPModifyBalance", 2}, {"mnuPPrintParty", 1}, {"mnuPSingleVoucher", 2}, {"mnuCashReceipt", 2},
    {"mnuCashAndBanks", 2}, {"mnuPMultipleVoucher", 3}, {"mnuCashAndBanksUptoDate", 3},
    {"mnuRecordTracking", 2}, {"mnuVVoucherListing", 2}, {"mnuDailyTransactionList", 2},
    {"mnuPDailyJournalVoucher", 2}, {"mnuDebitList", 2}, {"mnuCreditList", 2}, {"mnuTrialBalance", 2},
    {"mnuBalanceSheet", 2}, {"mnuPPartyPosition", 2}, {"mnuPPartyPositionAccountWise", 3},
    {"mnuPPartyPositionNameWise", 3}, {"mnuPPartyPositionUpTo", 2}, {"mnuPPartyPositionSingleDateAccountWise", 3},
    {"mnuPPartyPositionSingleDateNameWise", 3}, {"mnuPPLedgerOfAccount", 2}, {"mnuLedgerOfAccountByVoucher", 2},
    {"mnuAllPartyLedger", 2}, {"mnuPPProfitAndLoss", 2}, {"mnuARecoveryReport", 2},
    {"mnuAAllCareOfRecoveryReport", 3}, {"mnuASingleCareOfRecoveryReport", 3}, {"mnuComparisonReports", 2},
    {"mnuOtherServices", 0}, {"mnuEnterOtherServices", 1}, {"mnuModifyOtherServices", 1},
    {"mnuOtherServicesInvoice", 1}, {"mnuPrintOtherServicesRegister", 1},
    {"mnuHotel", 0}, {"mnuEnterHotelDetail", 1}, {"mnuModifyHotelDetail", 1}, {"mnuDeleteHotelDetail", 1},
    {"mnuViewHotelReports", 1},
    {"mnuVehicle", 0}, {"mnuEnterVehicleDetail", 1}, {"mnuModifyVehicleDetail", 1},
    {"mnuDeleteVehicleDetail", 1}, {"mnuViewVehicleReport", 1},
    {"mnuSparePart", 0}, {"mnuItemCoding", 1}, {"mnuViewItemCoding", 1}, {"mnuEnterStockReceive", 1},
    {"mnuModifyStockReceive", 1}, {"mnuDeleteStockReceive", 1}, {"mnuEnterStockIssue", 1},
    {"mnuModifyStockIssue", 1}, {"mnuDeleteStockIssue", 1}, {"mnuViewStockReports", 1},
    {"mnuAlert", 0}, {"mnuSearch", 0},
    {"mnuUtilities", 0}, {"mnuUBackUp", 1}, {"mnuUNewUser", 1}, {"mnuUChangePassword", 1},
    {"mnuUUpdateUser", 1}, {"mnuUEnterCareOf", 1}, {"mnuUClosingDate", 1}, {"mnuEndYearProcessing", 1},
};

// The design, in twips. The outer frame leaves the window's close and
// minimise images clear.
constexpr int OuterWidth = 10800;
constexpr int OuterHeight = 7000;
constexpr int Margin = 120;
constexpr int InnerWidth = OuterWidth - 2 * Margin;
constexpr int TitleFrameHeight = 810;
constexpr int TabTop = TitleFrameHeight + 2 * Margin;
constexpr int ButtonFrameHeight = 780;
constexpr int ButtonFrameTop = OuterHeight - Margin - ButtonFrameHeight;
constexpr int TabHeight = ButtonFrameTop - Margin - TabTop;
constexpr int ButtonWidth = 1350;
constexpr int ButtonHeight = 390;
constexpr int FrameTop = 60;
constexpr int FrameHeight = TabHeight - 420;
constexpr int BoxTop = 60;
constexpr int BoxStep = 285;
constexpr int BoxHeight = 285;
constexpr int IndentStep = 240;

} // namespace

frmUserRights::frmUserRights()
{
    setObjectName(QStringLiteral("frmUserRights"));
    setWindowTitle(UserRightsText::Caption);
    ShortCaption = UserRightsText::ShortCaption;

    frOuterClosingDate = MakeFrame(this, QStringLiteral("frOuterClosingDate"));
    Twips::setGeometry(frOuterClosingDate, 0, 0, OuterWidth, OuterHeight);
    frClosingDate = MakeFrame(frOuterClosingDate, QStringLiteral("frClosingDate"));
    Twips::setGeometry(frClosingDate, Margin, Margin, InnerWidth, TitleFrameHeight);
    lblClosingDate = MakeTitle(frClosingDate, QStringLiteral("lblClosingDate"), UserRightsText::Title);

    tabMenu = new QTabWidget(frOuterClosingDate);
    tabMenu->setObjectName(QStringLiteral("tabMenu"));
    Twips::setGeometry(tabMenu, Margin, TabTop, InnerWidth, TabHeight);

    // The frames without captions, side by side on their tab.
    QHash<QString, QFrame*> frames;
    for (const UserRights::Tab& tab : UserRights::Tabs()) {
        auto* page = new QWidget(tabMenu);
        tabMenu->addTab(page, QString::fromLatin1(tab.caption));
        for (const QString& name : tab.frames)
            frames.insert(name, MakeFrame(page, name, false));
    }

    QHash<QString, int> menuPos;
    QHash<QString, int> depthOf;
    for (int i = 0; i < int(std::size(MenuOrder)); ++i) {
        menuPos.insert(QString::fromLatin1(MenuOrder[i].name), i);
        depthOf.insert(QString::fromLatin1(MenuOrder[i].name), MenuOrder[i].depth);
    }
    // Each frame's boxes in menu order, top to bottom.
    QHash<QString, QList<QPair<int, QCheckBox*>>> inFrame;
    for (const UserRights::Box& b : UserRights::Boxes()) {
        const QString frameName = QString::fromLatin1(b.frame);
        const QString name = QString::fromLatin1(b.name);
        auto* c = new QCheckBox(QString::fromLatin1(b.caption), frames.value(frameName));
        c->setObjectName(name);
        boxes << c;
        inFrame[frameName].append({menuPos.value(name), c});
    }
    // The boxes' places in their frame, and the width each frame needs to
    // show its captions whole.
    QHash<QString, int> needed;
    for (auto it = inFrame.begin(); it != inFrame.end(); ++it) {
        auto& list = it.value();
        std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        int top = std::numeric_limits<int>::max();
        for (const auto& entry : list)
            top = std::min(top, depthOf.value(entry.second->objectName()));
        int width = 0;
        for (int row = 0; row < list.size(); ++row) {
            QCheckBox* c = list[row].second;
            const int indent = (depthOf.value(c->objectName()) - top) * IndentStep;
            Twips::setGeometry(c, indent, BoxTop + row * BoxStep, 0, BoxHeight);
            width = std::max(width, indent + Twips::fromPixels(c->sizeHint().width()));
        }
        needed.insert(it.key(), width);
    }
    // A tab's frames share its width: each gets what it needs and an even
    // part of what is left; the boxes span their frame.
    const int pageWidth = InnerWidth - 2 * Margin;
    for (const UserRights::Tab& tab : UserRights::Tabs()) {
        int spare = pageWidth;
        for (const QString& name : tab.frames)
            spare -= needed.value(name);
        const int share = std::max(0, spare) / 3;
        int left = Margin / 2;
        for (const QString& name : tab.frames) {
            QFrame* f = frames.value(name);
            // Whole pixels, so that neighbouring frames never share one.
            const int width = (needed.value(name) + share) / Twips::PerPixel * Twips::PerPixel;
            Twips::setGeometry(f, left, FrameTop, width, FrameHeight);
            for (const auto& entry : inFrame.value(name))
                Twips::setWidth(entry.second, width - Twips::left(entry.second));
            left += width;
        }
    }

    frButton = MakeFrame(frOuterClosingDate, QStringLiteral("frButton"));
    Twips::setGeometry(frButton, Margin, ButtonFrameTop, InnerWidth, ButtonFrameHeight);
    cmdUpdateUser = MakePictureButton(frButton, QStringLiteral("cmdUpdateUser"), QStringLiteral("UPDATE"));
    cmdCancel = MakePictureButton(frButton, QStringLiteral("cmdCancel"), QStringLiteral("CANCEL"));
    for (QPushButton* b : {cmdUpdateUser, cmdCancel})
        Twips::setGeometry(b, 0, (ButtonFrameHeight - ButtonHeight) / 2, ButtonWidth, ButtonHeight);

    imgCancel->raise();
    imgMinimize->raise();

    Events::of(cmdUpdateUser)->Click = [this] { cmdUpdateUser_Click(); };
    Events::of(cmdCancel)->Click = [this] { cmdCancel_Click(); };
}

void frmUserRights::Form_Load()
{
    CenterFrame(this, frOuterClosingDate);
    SetTitleLabel(lblClosingDate, frClosingDate);
    CentreButtons(frButton, cmdUpdateUser, cmdCancel, 0);
    // The boxes are loaded by the opener, each time it shows the window.
}

QCheckBox* frmUserRights::box(const QString& name) const
{
    for (QCheckBox* c : boxes)
        if (c->objectName() == name)
            return c;
    return nullptr;
}

void frmUserRights::GetRules(const QString& userName)
{
    const QStringList withheld = UserAccounts::RightsOf(userName).value_or(QStringList());
    rt().RightsUserName = userName;
    shownUser_ = userName;
    for (QCheckBox* c : boxes)
        c->setChecked(!withheld.contains(c->objectName(), Qt::CaseSensitive));
}

void frmUserRights::cmdUpdateUser_Click()
{
    QStringList withheld;
    for (QCheckBox* c : boxes)
        if (!c->isChecked())
            withheld << c->objectName();
    try {
        // Stored for the user the boxes were loaded for.
        UserAccounts::StoreRights(shownUser_, withheld);
    } catch (const DbError& e) {
        MsgCritical(e.message());
        return;
    }
    MsgInformation(UserRightsText::Updated);
}

void frmUserRights::cmdCancel_Click()
{
    Unload();
}

void OpenUserRights(const QString& userName)
{
    rt().RightsUserName = userName;
    frmUserRights* w = frmUserRights::instance();
    try {
        w->GetRules(userName);
    } catch (const DbError& e) {
        MsgCritical(e.message());
        w->Unload();
        return;
    }
    w->Show();
}
