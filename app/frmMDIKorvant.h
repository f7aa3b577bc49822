#pragma once
// The main window: the menu bar and the side panel of shortcut labels that
// open every other window, and the MDI area where the task windows live.
// Created once by the log-on; closing it (after the question) ends the program.

#include "app/ShortcutLabel.h"

#include <QHash>
#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

class QAction;
class QMdiArea;
class QMenu;
class QScrollArea;

class frmMDIKorvant : public QMainWindow {
    Q_OBJECT
public:
    // The main window, created and loaded on first use.
    static frmMDIKorvant* instance();
    static bool exists();
    // Drops the window without the closing question (tests; the program
    // itself ends instead).
    static void unload();

    // The program's stamp: a database stamped later needs a newer program.
    static inline const QString ProgramStamp = QStringLiteral("20200108");
    static inline const QString UpdateNeededText =
        QStringLiteral("Your software needs some updates, Please update your software.");
    static inline const QString CloseQuestionText =
        QStringLiteral("Are you sure you want to close the Software...");
    // Followed by the item's caption.
    static inline const QString NoRightText = QStringLiteral("Sorry, you have no right to use ");
    // The side panel's width in twips.
    static constexpr int SidePanelWidth = 1575;

    QScrollArea* deskScroll;     // scrolls the desk on a screen smaller than the window
    QWidget* desk;               // the side panel and the MDI area
    QWidget* picLeft;
    QMdiArea* mdiClient;

    ShortcutLabel* lblAccount;
    ShortcutLabel* lblCashRecd;
    ShortcutLabel* lblCashPaid;
    ShortcutLabel* lblCashBook;
    ShortcutLabel* lblDebitList;
    ShortcutLabel* lblCreditList;
    ShortcutLabel* lblLedger;
    ShortcutLabel* lblOtherServices;
    ShortcutLabel* lblModifyOtherServices;
    ShortcutLabel* lblOTRegister;
    ShortcutLabel* lblHotel;
    ShortcutLabel* lblHotelReport;
    ShortcutLabel* lblTransport;
    ShortcutLabel* lblTransportReport;
    ShortcutLabel* lblHelp;

    // The menu items by name: titles, items and separators alike (a title
    // gives its menu's action). Null for a name the menu does not have.
    QAction* item(const QString& name) const;
    // The menu of a title item.
    QMenu* menu(const QString& name) const;
    // Every item name, in menu order.
    QStringList itemNames() const;
    // The title an item sits under (empty for a top-level title).
    QString parentOf(const QString& name) const;
    // True when the item and every title above it are enabled, so the user
    // can reach it.
    bool isItemReachable(const QString& name) const;
    // The fifteen labels with the item each one runs.
    QList<QPair<ShortcutLabel*, QString>> shortcutLabels() const;

    // Disables the items whose names are in the list (exact names); nothing
    // is enabled. Used by ApplyUserRights.
    void disableItems(const QStringList& names);
    // Disables every top-level title (the rights could not be read).
    void withholdAllItems();
    // Enables or disables each label: the common-user lock (only lblHelp),
    // and a label whose item the user cannot reach stays disabled.
    void refreshShortcutLabels();

    void MDIForm_Load();
    void MDIForm_Resize();
    // The closing question; true when the window may close (the program then ends).
    bool MDIForm_QueryUnload();

    // The shortcut labels: each runs its menu item when the user can reach it.
    void lblAccount_Click();
    void lblCashRecd_Click();
    void lblCashPaid_Click();
    void lblCashBook_Click();
    void lblDebitList_Click();
    void lblCreditList_Click();
    void lblLedger_Click();
    void lblOtherServices_Click();
    void lblModifyOtherServices_Click();
    void lblOTRegister_Click();
    void lblHotel_Click();
    void lblHotelReport_Click();
    void lblTransport_Click();
    void lblTransportReport_Click();
    void lblHelp_Click();

    // Runs a menu item's handler when the user can reach the item. Every
    // menu click, shortcut key and shortcut label comes through here, and
    // every window that opens another subsystem's window (RunItem). An item
    // out of reach, reached all the same (another window's button), says so.
    void runItem(const QString& name);

    // Menu handlers. ACCOUNT
    void mnuPPartyInfo_Click();
    void mnuPModifyPartyInfo_Click();
    void mnuPJournalVoucher_Click();
    void mnuPCashPaidVoucher_Click();
    void mnuPCashReceivedVoucher_Click();
    void mnuPBankPaidVoucher_Click();
    void mnuPBankReceivedVoucher_Click();
    void mnuPModifyJournalVoucher_Click();
    void mnuPDebitCreditAccount_Click();
    void mnuPChartOfAccountAccountWise_Click();
    void mnuPChartOfAccountNameWise_Click();
    void mnuPOpeningBalance_Click();
    void mnuPModifyBalance_Click();
    void mnuPSingleVoucher_Click();
    void mnuCashReceipt_Click();
    void mnuPMultipleVoucher_Click();
    void mnuCashAndBanksUptoDate_Click();
    void mnuRecordTracking_Click();
    void mnuVVoucherListing_Click();
    void mnuDebitList_Click();
    void mnuCreditList_Click();
    void mnuTrialBalance_Click();
    void mnuBalanceSheet_Click();
    void mnuPPartyPositionAccountWise_Click();
    void mnuPPartyPositionNameWise_Click();
    void mnuPPartyPositionSingleDateAccountWise_Click();
    void mnuPPartyPositionSingleDateNameWise_Click();
    void mnuPPLedgerOfAccount_Click();
    void mnuLedgerOfAccountByVoucher_Click();
    void mnuAllPartyLedger_Click();
    void mnuPPProfitAndLoss_Click();
    void mnuAAllCareOfRecoveryReport_Click();
    void mnuASingleCareOfRecoveryReport_Click();
    void mnuComparisonReports_Click();
    // LEDGER ENTRY
    void mnuEnterOtherServices_Click();
    void mnuModifyOtherServices_Click();
    void mnuOtherServicesInvoice_Click();
    void mnuPrintOtherServicesRegister_Click();
    // HOTEL
    void mnuEnterHotelDetail_Click();
    void mnuModifyHotelDetail_Click();
    void mnuDeleteHotelDetail_Click();
    void mnuViewHotelReports_Click();
    // VEHICLE
    void mnuEnterVehicleDetail_Click();
    void mnuModifyVehicleDetail_Click();
    void mnuDeleteVehicleDetail_Click();
    void mnuViewVehicleReport_Click();
    // SPARE PART
    void mnuItemCoding_Click();
    void mnuViewItemCoding_Click();
    void mnuEnterStockReceive_Click();
    void mnuModifyStockReceive_Click();
    void mnuDeleteStockReceive_Click();
    void mnuEnterStockIssue_Click();
    void mnuModifyStockIssue_Click();
    void mnuDeleteStockIssue_Click();
    void mnuViewStockReports_Click();
    // ALERT
    void mnuCreateAlert_Click();
    void mnuModifyAlert_Click();
    void mnuDeleteAlert_Click();
    void mnuViewProcessAlert_Click();
    void mnuViewCompleteAlert_Click();
    // SEARCH
    void mnuSearchCommand_Click();
    // UTILITIES
    void mnuUBackUp_Click();
    void mnuUNewUser_Click();
    void mnuUChangePassword_Click();
    void mnuUUpdateUser_Click();
    void mnuUEnterCareOf_Click();
    void mnuUClosingDate_Click();
    void mnuEndYearProcessing_Click();
    void mnuADalmorix_Click();

signals:
    // A menu item's handler is about to run (menu, shortcut key or label).
    void menuItemRun(const QString& name);

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    frmMDIKorvant();
    void buildMenus();
    void buildSidePanel();
    ShortcutLabel* addShortcutLabel(const char* name, int topTwips, const QString& text, const char* itemName);
    void runLabel(ShortcutLabel* label, const QString& itemName);
    static QPointer<frmMDIKorvant>& slot();

    QHash<QString, QAction*> items_;
    QHash<QString, QMenu*> menus_;
    QHash<QString, QString> parents_;
    QHash<QString, void (frmMDIKorvant::*)()> handlers_;
    QStringList order_;
    QList<QPair<ShortcutLabel*, QString>> labels_;
    bool commonUserLock_ = false;
    bool inResize_ = false;
};

// Disables the main-window menu items named in the logged-on user's rights
// list (tblUserRights), then the shortcut labels of items out of reach.
void ApplyUserRights();

namespace MainWindow {
// The main window's place in twips for the screen recorded at start-up
// (pixels) and the window's outer size (twips): centred 100 twips above the
// middle on a screen larger than 1024 x 768, at the top on a wide but low
// screen, at the top left corner otherwise.
QPoint placement(float screenWidth, float screenHeight, int windowWidthTwips, int windowHeightTwips);
// The report zoom for a screen width in pixels: its width in twips / 130,
// rounded half to even.
int reportZoomFor(int screenWidthPixels);
// True when the database stamp lets this program run: equal to or before
// the program's stamp in a text comparison.
bool stampPasses(const QString& databaseStamp);
}
