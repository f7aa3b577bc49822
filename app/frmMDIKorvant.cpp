/*
 * Builds and runs the program's main window: a menu bar laid out from MenuItems::All, a painted
 * side panel of shortcut labels and an MDI desk, all inside a scroll area. One window is kept in a
 * static QPointer. instance() creates it and runs MDIForm_Load, and unload() detaches the Chrome
 * host, the dialog parent and the item runner before deleting it. Menu actions, shortcut labels
 * and other windows' item requests all end in runItem. runItem refuses an item that is missing or
 * disabled, or any of whose parent titles is disabled, and otherwise runs the handler found
 * through kHandlers under RunGuarded. ApplyUserRights disables the items the user is denied, and
 * MDIForm_Resize keeps the window unmaximized, at its design size capped to the start screen, and
 * placed by MainWindow::placement.
 */
#include "app/frmMDIKorvant.h"

#include "accounts/ChartOfAccountPrints.h"
#include "accounts/frmCareOf.h"
#include "accounts/frmDBCRAccount.h"
#include "accounts/frmModPartyInfo.h"
#include "accounts/frmOpeningBalance.h"
#include "accounts/frmPartyInfo.h"
#include "accounts/frmPartySearch.h"
#include "admin/BackupCommand.h"
#include "admin/ClosingDate.h"
#include "admin/UserAccounts.h"
#include "admin/MenuItems.h"
#include "admin/frmAboutDalmorix.h"
#include "admin/frmIdentification.h"
#include "admin/frmUser.h"
#include "app/Program.h"
#include "core/data/Clock.h"
#include "core/data/DbConnection.h"
#include "core/forms/Chrome.h"
#include "core/forms/Display.h"
#include "core/forms/Events.h"
#include "core/forms/ItemRunner.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "reports/FinancialPrints.h"
#include "reports/frmBalanceSheet.h"
#include "reports/frmPartyLedgerAll.h"
#include "reports/frmPartyPosition.h"
#include "reports/frmCommissionReport.h"
#include "reports/frmComparisonReports.h"
#include "reports/frmProfitAndLoss.h"
#include "reports/frmTrialBalance.h"
#include "services/AlertPrints.h"
#include "services/ServiceReports.h"
#include "services/frmAlert.h"
#include "services/frmHotel.h"
#include "services/frmHotelReport.h"
#include "services/frmModifyOtherServices.h"
#include "services/frmOtherServiceRegister.h"
#include "services/frmOtherServices.h"
#include "services/frmOtherServicesInvoice.h"
#include "services/frmVehicle.h"
#include "services/frmVehicleReport.h"
#include "stock/StockPrints.h"
#include "stock/frmItemCoding.h"
#include "stock/frmStock.h"
#include "stock/frmStockIssue.h"
#include "stock/frmStockReports.h"
#include "vouchers/frmCashReceipt.h"
#include "vouchers/frmJournalVoucher.h"
#include "vouchers/frmPrintVoucher.h"
#include "vouchers/frmSearch.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>

namespace {

using Handler = void (frmMDIKorvant::*)();

// The handler of each menu item that runs one (titles and separators run
// none); the items themselves, their captions and order are
// admin/MenuItems.h.
const std::pair<const char*, Handler> kHandlers[] = {
    {"mnuPPartyInfo", &frmMDIKorvant::mnuPPartyInfo_Click},
    {"mnuPModifyPartyInfo", &frmMDIKorvant::mnuPModifyPartyInfo_Click},
    {"mnuPJournalVoucher", &frmMDIKorvant::mnuPJournalVoucher_Click},
    {"mnuPCashPaidVoucher", &frmMDIKorvant::mnuPCashPaidVoucher_Click},
    {"mnuPCashReceivedVoucher", &frmMDIKorvant::mnuPCashReceivedVoucher_Click},
    {"mnuPBankPaidVoucher", &frmMDIKorvant::mnuPBankPaidVoucher_Click},
    {"mnuPBankReceivedVoucher", &frmMDIKorvant::mnuPBankReceivedVoucher_Click},
    {"mnuPModifyJournalVoucher", &frmMDIKorvant::mnuPModifyJournalVoucher_Click},
    {"mnuPDebitCreditAccount", &frmMDIKorvant::mnuPDebitCreditAccount_Click},
    {"mnuPChartOfAccountAccountWise", &frmMDIKorvant::mnuPChartOfAccountAccountWise_Click},
    {"mnuPChartOfAccountNameWise", &frmMDIKorvant::mnuPChartOfAccountNameWise_Click},
    {"mnuPOpeningBalance", &frmMDIKorvant::mnuPOpeningBalance_Click},
    {"mnuPModifyBalance", &frmMDIKorvant::mnuPModifyBalance_Click},
    {"mnuPSingleVoucher", &frmMDIKorvant::mnuPSingleVoucher_Click},
    {"mnuCashReceipt", &frmMDIKorvant::mnuCashReceipt_Click},
    {"mnuPMultipleVoucher", &frmMDIKorvant::mnuPMultipleVoucher_Click},
    {"mnuCashAndBanksUptoDate", &frmMDIKorvant::mnuCashAndBanksUptoDate_Click},
    {"mnuRecordTracking", &frmMDIKorvant::mnuRecordTracking_Click},
    {"mnuVVoucherListing", &frmMDIKorvant::mnuVVoucherListing_Click},
    {"mnuDebitList", &frmMDIKorvant::mnuDebitList_Click},
    {"mnuCreditList", &frmMDIKorvant::mnuCreditList_Click},
    {"mnuTrialBalance", &frmMDIKorvant::mnuTrialBalance_Click},
    {"mnuBalanceSheet", &frmMDIKorvant::mnuBalanceSheet_Click},
    {"mnuPPartyPositionAccountWise", &frmMDIKorvant::mnuPPartyPositionAccountWise_Click},
    {"mnuPPartyPositionNameWise", &frmMDIKorvant::mnuPPartyPositionNameWise_Click},
    {"mnuPPartyPositionSingleDateAccountWise", &frmMDIKorvant::mnuPPartyPositionSingleDateAccountWise_Click},
    {"mnuPPartyPositionSingleDateNameWise", &frmMDIKorvant::mnuPPartyPositionSingleDateNameWise_Click},
    {"mnuPPLedgerOfAccount", &frmMDIKorvant::mnuPPLedgerOfAccount_Click},
    {"mnuLedgerOfAccountByVoucher", &frmMDIKorvant::mnuLedgerOfAccountByVoucher_Click},
    {"mnuAllPartyLedger", &frmMDIKorvant::mnuAllPartyLedger_Click},
    {"mnuPPProfitAndLoss", &frmMDIKorvant::mnuPPProfitAndLoss_Click},
    {"mnuAAllCareOfRecoveryReport", &frmMDIKorvant::mnuAAllCareOfRecoveryReport_Click},
    {"mnuASingleCareOfRecoveryReport", &frmMDIKorvant::mnuASingleCareOfRecoveryReport_Click},
    {"mnuComparisonReports", &frmMDIKorvant::mnuComparisonReports_Click},
    {"mnuEnterOtherServices", &frmMDIKorvant::mnuEnterOtherServices_Click},
    {"mnuModifyOtherServices", &frmMDIKorvant::mnuModifyOtherServices_Click},
    {"mnuOtherServicesInvoice", &frmMDIKorvant::mnuOtherServicesInvoice_Click},
    {"mnuPrintOtherServicesRegister", &frmMDIKorvant::mnuPrintOtherServicesRegister_Click},
    {"mnuEnterHotelDetail", &frmMDIKorvant::mnuEnterHotelDetail_Click},
    {"mnuModifyHotelDetail", &frmMDIKorvant::mnuModifyHotelDetail_Click},
    {"mnuDeleteHotelDetail", &frmMDIKorvant::mnuDeleteHotelDetail_Click},
    {"mnuViewHotelReports", &frmMDIKorvant::mnuViewHotelReports_Click},
    {"mnuEnterVehicleDetail", &frmMDIKorvant::mnuEnterVehicleDetail_Click},
    {"mnuModifyVehicleDetail", &frmMDIKorvant::mnuModifyVehicleDetail_Click},
    {"mnuDeleteVehicleDetail", &frmMDIKorvant::mnuDeleteVehicleDetail_Click},
    {"mnuViewVehicleReport", &frmMDIKorvant::mnuViewVehicleReport_Click},
    {"mnuItemCoding", &frmMDIKorvant::mnuItemCoding_Click},
    {"mnuViewItemCoding", &frmMDIKorvant::mnuViewItemCoding_Click},
    {"mnuEnterStockReceive", &frmMDIKorvant::mnuEnterStockReceive_Click},
    {"mnuModifyStockReceive", &frmMDIKorvant::mnuModifyStockReceive_Click},
    {"mnuDeleteStockReceive", &frmMDIKorvant::mnuDeleteStockReceive_Click},
    {"mnuEnterStockIssue", &frmMDIKorvant::mnuEnterStockIssue_Click},
    {"mnuModifyStockIssue", &frmMDIKorvant::mnuModifyStockIssue_Click},
    {"mnuDeleteStockIssue", &frmMDIKorvant::mnuDeleteStockIssue_Click},
    {"mnuViewStockReports", &frmMDIKorvant::mnuViewStockReports_Click},
    {"mnuCreateAlert", &frmMDIKorvant::mnuCreateAlert_Click},
    {"mnuModifyAlert", &frmMDIKorvant::mnuModifyAlert_Click},
    {"mnuDeleteAlert", &frmMDIKorvant::mnuDeleteAlert_Click},
    {"mnuViewProcessAlert", &frmMDIKorvant::mnuViewProcessAlert_Click},
    {"mnuViewCompleteAlert", &frmMDIKorvant::mnuViewCompleteAlert_Click},
    {"mnuSearchCommand", &frmMDIKorvant::mnuSearchCommand_Click},
    {"mnuUBackUp", &frmMDIKorvant::mnuUBackUp_Click},
    {"mnuUNewUser", &frmMDIKorvant::mnuUNewUser_Click},
    {"mnuUChangePassword", &frmMDIKorvant::mnuUChangePassword_Click},
    {"mnuUUpdateUser", &frmMDIKorvant::mnuUUpdateUser_Click},
    {"mnuUEnterCareOf", &frmMDIKorvant::mnuUEnterCareOf_Click},
    {"mnuUClosingDate", &frmMDIKorvant::mnuUClosingDate_Click},
    {"mnuEndYearProcessing", &frmMDIKorvant::mnuEndYearProcessing_Click},
    {"mnuADalmorix", &frmMDIKorvant::mnuADalmorix_Click},
};

// The top and bottom colours of the side panel's vertical gradient.
const QColor PanelTop(0, 92, 80);
const QColor PanelBottom(0, 46, 40);

// The side panel: the firm's colours with the program's name above the
// shortcut labels.
class SidePanel : public QWidget {
public:
    // The panel's drawing positions are given in twips and converted with Twips::toPixels, the
    // same unit the shortcut labels are placed in.
    explicit SidePanel(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, PanelTop);
        g.setColorAt(1, PanelBottom);
        p.fillRect(rect(), g);
        p.setPen(QColor(255, 255, 255, 60));
        p.drawLine(width() - 1, 0, width() - 1, height());

        p.setPen(Qt::white);
        QFont f = font();
        f.setBold(true);
        f.setPointSizeF(12.5);
        p.setFont(f);
        p.drawText(QRect(0, Twips::toPixels(300), width(), 26), Qt::AlignHCenter | Qt::AlignVCenter,
                   QStringLiteral("KORVANT"));
        f.setBold(false);
        f.setPointSizeF(7.5);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
        p.setFont(f);
        p.setPen(QColor(255, 255, 255, 200));
        p.drawText(QRect(0, Twips::toPixels(720), width(), 16), Qt::AlignHCenter | Qt::AlignVCenter,
                   QStringLiteral("ZERBANO"));
        p.setPen(QColor(255, 255, 255, 90));
        const int y = Twips::toPixels(1560);
        // The rule at 1560 twips is inset 120 twips on each side, the same left offset as the
        // labels, and sits between the name and the SHORTCUTS heading at 1620; the first label
        // starts at 1920.
        p.drawLine(Twips::toPixels(120), y, width() - Twips::toPixels(120), y);
        p.setPen(QColor(255, 255, 255, 150));
        f.setPointSizeF(6.5);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
        p.setFont(f);
        p.drawText(QRect(0, Twips::toPixels(1620), width(), 14), Qt::AlignHCenter | Qt::AlignVCenter,
                   QStringLiteral("SHORTCUTS"));
    }
};

} // namespace

// The MDI area of the main window: a plain desk with the program's name
// faintly in its corner.
class DeskArea : public QMdiArea {
public:
    explicit DeskArea(QWidget* parent) : QMdiArea(parent) {}

protected:
    void paintEvent(QPaintEvent* e) override
    {
        // The area's own background is painted first; the text then goes over the viewport, so it
        // lies beneath any child windows.
        QMdiArea::paintEvent(e);
        QPainter p(viewport());
        p.setRenderHint(QPainter::TextAntialiasing);
        QFont f = font();
        f.setBold(true);
        f.setPointSize(30);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 6);
        p.setFont(f);
        p.setPen(QColor(1, 124, 106, 38));
        // The name is drawn with alpha 38 and inset 28 pixels from the right and 40 from the
        // bottom. The line below it uses alpha 70 and insets of 30 and 22, so it sits under the
        // name.
        const QRect area = viewport()->rect().adjusted(0, 0, -28, -40);
        p.drawText(area, Qt::AlignRight | Qt::AlignBottom, QStringLiteral("KORVANT"));
        f.setPointSize(10);
        f.setBold(false);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 3);
        p.setFont(f);
        p.setPen(QColor(1, 124, 106, 70));
        p.drawText(viewport()->rect().adjusted(0, 0, -30, -22), Qt::AlignRight | Qt::AlignBottom,
                   QStringLiteral("ACCOUNTS  \u00B7  SERVICES  \u00B7  SPARE PARTS"));
    }
};

// A function-local static; the QPointer turns null by itself when the window is deleted, so
// exists() and instance() see a deleted window as absent.
QPointer<frmMDIKorvant>& frmMDIKorvant::slot()
{
    static QPointer<frmMDIKorvant> p;
    return p;
}

frmMDIKorvant* frmMDIKorvant::instance()
{
    // Only the first call, or the first after the window has gone, creates the window and runs
    // MDIForm_Load; the pointer stays set even when MDIForm_Load ends the program.
    if (!slot()) {
        slot() = new frmMDIKorvant();
        slot()->MDIForm_Load();
    }
    return slot();
}

bool frmMDIKorvant::exists()
{
    return !slot().isNull();
}

void frmMDIKorvant::unload()
{
    if (frmMDIKorvant* w = slot()) {
        // The slot is cleared first, so instance() and exists() see no window during the teardown.
        // The Chrome host, the dialog parent and the item runner are cleared before the delete.
        slot() = nullptr;
        Chrome::setHost(nullptr, 0);
        Seams::setDialogParent(nullptr);
        SetItemRunner({});
        w->hide();
        delete w;
    }
}

frmMDIKorvant::frmMDIKorvant()
    : QMainWindow(nullptr)
{
    setObjectName(QStringLiteral("frmMDIKorvant"));
    // With delete-on-close off, closing the window does not delete it; unload() deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);

    desk = new QWidget();
    desk->setObjectName(QStringLiteral("desk"));
    auto* row = new QHBoxLayout(desk);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    picLeft = new SidePanel(desk);
    picLeft->setObjectName(QStringLiteral("picLeft"));
    // The panel's width in twips is the SidePanelWidth that is also handed to Chrome::setHost
    // below.
    picLeft->setFixedWidth(Twips::toPixels(SidePanelWidth));
    mdiClient = new DeskArea(desk);
    mdiClient->setObjectName(QStringLiteral("mdiClient"));
    mdiClient->setBackground(QColor(218, 229, 227));
    mdiClient->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiClient->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    row->addWidget(picLeft);
    row->addWidget(mdiClient, 1);

    // The panel and the MDI area sit in a desk inside a scroll area; MDIForm_Resize gives the desk
    // its full design size, so on a smaller screen the window scrolls the desk.
    deskScroll = new QScrollArea(this);
    deskScroll->setObjectName(QStringLiteral("deskScroll"));
    deskScroll->setFrameShape(QFrame::NoFrame);
    deskScroll->setWidgetResizable(true);
    deskScroll->setWidget(desk);
    setCentralWidget(deskScroll);

    // The menus must exist before the side panel, because addShortcutLabel reads the items'
    // captions and parents for its tooltips.
    buildMenus();
    buildSidePanel();

    Chrome::setHost(mdiClient, SidePanelWidth);
    Seams::setDialogParent(this);
    // Other windows run menu items by name through this runner, and so pass the same rights check
    // as the menu.
    SetItemRunner([this](const QString& name) { runItem(name); });
}

// The entries form a flat list with depths. An entry is a title when the next entry is deeper.
// `open` holds the latest title at each depth, so an entry of depth d goes under open[d-1]. For
// example, with T(0), S(1), x(2), y(1): T goes on the bar and open is [T]. S is a title under T
// and open becomes [T, S]. x is added to S. y is added to T.
void frmMDIKorvant::buildMenus()
{
    QHash<QString, Handler> handlerOf;
    for (const auto& [name, handler] : kHandlers)
        handlerOf.insert(QString::fromLatin1(name), handler);

    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("menuBar"));
    QList<MenuItems::Item> entries;
    for (const MenuItems::Item& e : MenuItems::All())
        if (e.inMenu())
            entries << e;
    QList<QMenu*> open;   // the open title at each depth
    const int count = int(entries.size());
    for (int i = 0; i < count; ++i) {
        const MenuItems::Item& e = entries[i];
        const QString name = e.itemName();
        const QString caption = QString::fromLatin1(e.caption);
        // The last entry can never be a title, since nothing follows it.
        const bool isTitle = i + 1 < count && entries[i + 1].depth > e.depth;
        QMenu* parentMenu = e.depth > 0 ? open.value(e.depth - 1) : nullptr;
        QAction* action = nullptr;
        if (isTitle) {
            QMenu* m = parentMenu ? parentMenu->addMenu(caption) : bar->addMenu(caption);
            m->setObjectName(name);
            menus_.insert(name, m);
            // Trimming `open` to this title's depth drops titles of deeper, already finished
            // submenus before the new one is recorded.
            while (open.size() > e.depth)
                open.removeLast();
            open.append(m);
            action = m->menuAction();
        } else if (e.isSeparator()) {
            action = parentMenu->addSeparator();
        } else {
            action = parentMenu->addAction(caption);
            // A name absent from kHandlers gets a null handler here, and runItem then does nothing
            // for it.
            handlers_.insert(name, handlerOf.value(name));
            connect(action, &QAction::triggered, this, [this, name] { runItem(name); });
        }
        // Titles, separators and items are all recorded by name. order_ keeps menu order, and
        // parents_ maps each entry to its title's name; top-level entries have no parent entry, so
        // parentOf returns empty and ends every walk up the chain.
        action->setObjectName(name);
        items_.insert(name, action);
        order_.append(name);
        if (parentMenu)
            parents_.insert(name, parentMenu->objectName());
    }
    // F1 runs the about item like its menu entry.
    items_.value(QStringLiteral("mnuADalmorix"))->setShortcut(QKeySequence(Qt::Key_F1));
}

ShortcutLabel* frmMDIKorvant::addShortcutLabel(const char* name, int topTwips, const QString& text,
                                               const char* itemName)
{
    auto* label = new ShortcutLabel(text, picLeft);
    label->setObjectName(QString::fromLatin1(name));
    // Each label is 120 twips from the left, 1335 wide and 255 high; buildSidePanel spaces them
    // 480 twips apart, from 1920 to 8640.
    Twips::setGeometry(label, 120, topTwips, 1335, 255);
    // The menu path of the item, as a tip.
    QStringList path;
    // The tip walks up through the parent titles, prepending each caption with its '&' removed,
    // giving a path like "Title > Sub > Item".
    for (QString n = QString::fromLatin1(itemName); !n.isEmpty(); n = parentOf(n))
        path.prepend(item(n)->text().remove(QLatin1Char('&')).trimmed());
    label->setToolTip(path.join(QStringLiteral(" > ")));
    labels_.append({label, QString::fromLatin1(itemName)});
    return label;
}

void frmMDIKorvant::buildSidePanel()
{
    lblAccount = addShortcutLabel("lblAccount", 1920, QStringLiteral("ACCOUNTS"), "mnuPChartOfAccountAccountWise");
    lblCashRecd = addShortcutLabel("lblCashRecd", 2400, QStringLiteral("CASH RECEIVED"), "mnuPCashReceivedVoucher");
    lblCashPaid = addShortcutLabel("lblCashPaid", 2880, QStringLiteral("CASH PAID"), "mnuPCashPaidVoucher");
    lblCashBook = addShortcutLabel("lblCashBook", 3360, QStringLiteral("CASH BOOK"), "mnuPMultipleVoucher");
    lblDebitList = addShortcutLabel("lblDebitList", 3840, QStringLiteral("DEBIT LIST"), "mnuDebitList");
    lblCreditList = addShortcutLabel("lblCreditList", 4320, QStringLiteral("CREDIT LIST"), "mnuCreditList");
    lblLedger = addShortcutLabel("lblLedger", 4800, QStringLiteral("LEDGER"), "mnuPPLedgerOfAccount");
    lblOtherServices = addShortcutLabel("lblOtherServices", 5280, QStringLiteral("LEDGER ENTRY"),
                                        "mnuEnterOtherServices");
    lblModifyOtherServices = addShortcutLabel("lblModifyOtherServices", 5760, QStringLiteral("MODIFY ENTRY"),
                                              "mnuModifyOtherServices");
    lblOTRegister = addShortcutLabel("lblOTRegister", 6240, QStringLiteral("D/C REGISTER"),
                                     "mnuPrintOtherServicesRegister");
    lblHotel = addShortcutLabel("lblHotel", 6720, QStringLiteral("HOTEL"), "mnuEnterHotelDetail");
    lblHotelReport = addShortcutLabel("lblHotelReport", 7200, QStringLiteral("HOTEL REPORT"), "mnuViewHotelReports");
    lblTransport = addShortcutLabel("lblTransport", 7680, QStringLiteral("TRANSPORT"), "mnuEnterVehicleDetail");
    lblTransportReport = addShortcutLabel("lblTransportReport", 8160, QStringLiteral("VEHICLE REPORT"),
                                          "mnuViewVehicleReport");
    lblHelp = addShortcutLabel("lblHelp", 8640, QStringLiteral("HELP / ABOUT"), "mnuADalmorix");

    // One size for every caption: the largest up to 7.5 points at which the
    // longest one fits its label.
    QFont f = lblAccount->font();
    // Sizes go down from 7.5 points in steps of 0.25 while above 5.0. If no size fits, the loop
    // exits after trying 5.25, and 5.25 is the size used.
    for (qreal size = 7.5; size > 5.0; size -= 0.25) {
        f.setPointSizeF(size);
        const QFontMetricsF metrics(f);
        bool fits = true;
        for (const auto& [label, itemName] : labels_)
            fits = fits && metrics.horizontalAdvance(label->text()) <= label->width() - ShortcutLabel::TextMargin - 3;
        if (fits)
            break;
    }
    for (const auto& [label, itemName] : labels_)
        label->setFont(f);

    // Each click goes through its lbl*_Click and runLabel, with the same item name the label's tip
    // was built from.
    connect(lblAccount, &ShortcutLabel::clicked, this, [this] { lblAccount_Click(); });
    connect(lblCashRecd, &ShortcutLabel::clicked, this, [this] { lblCashRecd_Click(); });
    connect(lblCashPaid, &ShortcutLabel::clicked, this, [this] { lblCashPaid_Click(); });
    connect(lblCashBook, &ShortcutLabel::clicked, this, [this] { lblCashBook_Click(); });
    connect(lblDebitList, &ShortcutLabel::clicked, this, [this] { lblDebitList_Click(); });
    connect(lblCreditList, &ShortcutLabel::clicked, this, [this] { lblCreditList_Click(); });
    connect(lblLedger, &ShortcutLabel::clicked, this, [this] { lblLedger_Click(); });
    connect(lblOtherServices, &ShortcutLabel::clicked, this, [this] { lblOtherServices_Click(); });
    connect(lblModifyOtherServices, &ShortcutLabel::clicked, this, [this] { lblModifyOtherServices_Click(); });
    connect(lblOTRegister, &ShortcutLabel::clicked, this, [this] { lblOTRegister_Click(); });
    connect(lblHotel, &ShortcutLabel::clicked, this, [this] { lblHotel_Click(); });
    connect(lblHotelReport, &ShortcutLabel::clicked, this, [this] { lblHotelReport_Click(); });
    connect(lblTransport, &ShortcutLabel::clicked, this, [this] { lblTransport_Click(); });
    connect(lblTransportReport, &ShortcutLabel::clicked, this, [this] { lblTransportReport_Click(); });
    connect(lblHelp, &ShortcutLabel::clicked, this, [this] { lblHelp_Click(); });
}

QAction* frmMDIKorvant::item(const QString& name) const
{
    return items_.value(name);
}

QMenu* frmMDIKorvant::menu(const QString& name) const
{
    return menus_.value(name);
}

QStringList frmMDIKorvant::itemNames() const
{
    return order_;
}

QString frmMDIKorvant::parentOf(const QString& name) const
{
    return parents_.value(name);
}

// An item is reachable only when it and every title above it exist and are enabled. Disabling a
// title therefore shuts off everything under it, and an unknown name is never reachable.
bool frmMDIKorvant::isItemReachable(const QString& name) const
{
    for (QString n = name; !n.isEmpty(); n = parentOf(n)) {
        const QAction* a = item(n);
        if (!a || !a->isEnabled())
            return false;
    }
    return true;
}

QList<QPair<ShortcutLabel*, QString>> frmMDIKorvant::shortcutLabels() const
{
    return labels_;
}

// Unknown names are skipped. The labels are refreshed because disabling an item or title can make
// a label's item unreachable.
void frmMDIKorvant::disableItems(const QStringList& names)
{
    for (const QString& n : names) {
        if (QAction* a = item(n))
            a->setEnabled(false);
    }
    refreshShortcutLabels();
}

// Only the top-level titles are disabled; every item under them becomes unreachable through
// isItemReachable, though their own actions stay enabled.
void frmMDIKorvant::withholdAllItems()
{
    for (const QString& n : order_) {
        if (parentOf(n).isEmpty())
            item(n)->setEnabled(false);
    }
    refreshShortcutLabels();
}

void frmMDIKorvant::refreshShortcutLabels()
{
    for (const auto& [label, itemName] : labels_) {
        // Under the common-user lock every label except HELP / ABOUT is disabled; the others
        // follow whether their item is reachable.
        const bool lockedOut = commonUserLock_ && label != lblHelp;
        label->setEnabled(!lockedOut && isItemReachable(itemName));
    }
}

void frmMDIKorvant::runItem(const QString& name)
{
    // A known but unreachable item shows the no-right message followed by its caption without '&';
    // an unknown name is ignored without a message.
    if (!isItemReachable(name)) {
        if (const QAction* a = item(name))
            MsgCritical(NoRightText + a->text().remove(QLatin1Char('&')).trimmed());
        return;
    }
    const Handler h = handlers_.value(name);
    // Titles, separators and names without a handler stop here.
    if (!h)
        return;
    // Menu actions, shortcut labels and other windows' items reach the
    // handlers here, outside the event adapter: the same safety net.
    RunGuarded([this, h, name] {
        // menuItemRun is emitted before the handler runs, inside the guard.
        emit menuItemRun(name);
        (this->*h)();
    });
}

void frmMDIKorvant::runLabel(ShortcutLabel* label, const QString& itemName)
{
    // A disabled label runs nothing, even if its click arrives.
    if (label->isEnabled())
        runItem(itemName);
}

void frmMDIKorvant::MDIForm_Load()
{
    // The window is sized and placed first, then the title, report zoom and today's date are set
    // from the run state, screen and clock.
    MDIForm_Resize();
    setWindowTitle(rt().MainTitle);
    rt().ReportZoom = MainWindow::reportZoomFor(DisplaySettings::current().screenSize().width());
    rt().TodayDate = Clock::today();

    // When the configuration cannot be read, its message is shown, the run settings keep their
    // previous values, and the stamp stays "0" for the check below.
    QString stamp = QStringLiteral("0");
    try {
        const ClosingDate::RunConfig config = ClosingDate::ReadRunConfig();
        rt().ValueInPointsSetting = config.valueInPoints;
        rt().DecimalsYesSetting = config.decimalsYes;
        rt().DecimalsNoSetting = config.decimalsNo;
        stamp = config.updateStamp;
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }

    // stampPasses compares the stamps as text, not as numbers: "9" sorts after "10", because '9'
    // comes after '1'.
    if (!MainWindow::stampPasses(stamp)) {
        MsgInformation(UpdateNeededText);
        EndProgram(0);
        return;
    }

    try {
        // Only a valid date replaces the run's FirstOpenDate; a failure shows its message and
        // loading goes on.
        if (const QDate d = ClosingDate::FirstOpenDate(); d.isValid())
            rt().FirstOpenDate = d;
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }

    // LogOn sets CurrentUserType before instance() is called, so the lock is known here.
    commonUserLock_ = rt().CurrentUserType == QStringLiteral("COMMON USER");
    refreshShortcutLabels();
}

void frmMDIKorvant::MDIForm_Resize()
{
    // inResize_ stops the re-entry caused by the state change, setFixedSize and move, which raise
    // resize events that call back here. A minimized window is left alone.
    if (inResize_ || isMinimized())
        return;
    inResize_ = true;
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));

    const float screenW = rt().StartScreenWidth;
    const float screenH = rt().StartScreenHeight;
    // The window's frame (title bar and borders), known once it is shown.
    const QSize frameExtra = isVisible() ? frameGeometry().size() - geometry().size() : QSize(0, 0);
    const QSize design(Twips::toPixels(Chrome::MainWidth), Twips::toPixels(Chrome::MainHeight));
    QSize outer = design;
    // The outer size is the design size capped to the start screen, when that is known (both sides
    // above 0). For example, with a 1100×800-pixel design on a 1024×768 screen, the outer size is
    // 1024×768, and with a 16×39 frame the window is fixed at 1008×729.
    if (screenW > 0 && screenH > 0)
        outer = outer.boundedTo(QSize(int(screenW), int(screenH)));
    // The desk keeps its full size; on a smaller screen the window scrolls it.
    const int menuHeight = menuBar()->sizeHint().height();
    // The desk keeps the design size less the frame and the menu bar's height, so a capped window
    // shows scroll bars instead of shrinking the desk.
    desk->setMinimumSize(design.width() - frameExtra.width(),
                         design.height() - frameExtra.height() - menuHeight);
    setFixedSize(outer - frameExtra);

    // placement takes the screen in pixels and the window in twips, and returns twips, which are
    // converted back for move.
    const QPoint place = MainWindow::placement(screenW, screenH, Twips::fromPixels(outer.width()),
                                               Twips::fromPixels(outer.height()));
    move(Twips::toPixels(place.x()), Twips::toPixels(place.y()));
    inResize_ = false;
}

void frmMDIKorvant::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    MDIForm_Resize();
}

void frmMDIKorvant::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // The window system adds its frame once the window is shown: size and
    // place the window again with it.
    QTimer::singleShot(0, this, [this] { MDIForm_Resize(); });
}

void frmMDIKorvant::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    // A maximize or full-screen change is undone by MDIForm_Resize on the next pass of the event
    // loop.
    if (e->type() == QEvent::WindowStateChange && !isMinimized()
        && (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        // Put back at once, after the window system has finished the change.
        QTimer::singleShot(0, this, [this] { MDIForm_Resize(); });
    }
}

bool frmMDIKorvant::MDIForm_QueryUnload()
{
    // Answering No keeps the window open. Yes restores the display size the program started with,
    // then ends the program.
    if (!MsgYesNoCritical(CloseQuestionText))
        return false;
    SetDisplaySize(rt().StartScreenWidth, rt().StartScreenHeight);
    EndProgram(0);
    return true;
}

void frmMDIKorvant::closeEvent(QCloseEvent* e)
{
    // Once the program is ending, closes are accepted without asking.
    if (ProgramEnding() || MDIForm_QueryUnload())
        e->accept();
    else
        e->ignore();
}

void frmMDIKorvant::lblAccount_Click() { runLabel(lblAccount, QStringLiteral("mnuPChartOfAccountAccountWise")); }
void frmMDIKorvant::lblCashRecd_Click() { runLabel(lblCashRecd, QStringLiteral("mnuPCashReceivedVoucher")); }
void frmMDIKorvant::lblCashPaid_Click() { runLabel(lblCashPaid, QStringLiteral("mnuPCashPaidVoucher")); }
void frmMDIKorvant::lblCashBook_Click() { runLabel(lblCashBook, QStringLiteral("mnuPMultipleVoucher")); }
void frmMDIKorvant::lblDebitList_Click() { runLabel(lblDebitList, QStringLiteral("mnuDebitList")); }
void frmMDIKorvant::lblCreditList_Click() { runLabel(lblCreditList, QStringLiteral("mnuCreditList")); }
void frmMDIKorvant::lblLedger_Click() { runLabel(lblLedger, QStringLiteral("mnuPPLedgerOfAccount")); }
void frmMDIKorvant::lblOtherServices_Click() { runLabel(lblOtherServices, QStringLiteral("mnuEnterOtherServices")); }
void frmMDIKorvant::lblModifyOtherServices_Click()
{
    runLabel(lblModifyOtherServices, QStringLiteral("mnuModifyOtherServices"));
}
void frmMDIKorvant::lblOTRegister_Click() { runLabel(lblOTRegister, QStringLiteral("mnuPrintOtherServicesRegister")); }
void frmMDIKorvant::lblHotel_Click() { runLabel(lblHotel, QStringLiteral("mnuEnterHotelDetail")); }
void frmMDIKorvant::lblHotelReport_Click() { runLabel(lblHotelReport, QStringLiteral("mnuViewHotelReports")); }
void frmMDIKorvant::lblTransport_Click() { runLabel(lblTransport, QStringLiteral("mnuEnterVehicleDetail")); }
void frmMDIKorvant::lblTransportReport_Click() { runLabel(lblTransportReport, QStringLiteral("mnuViewVehicleReport")); }
void frmMDIKorvant::lblHelp_Click() { runLabel(lblHelp, QStringLiteral("mnuADalmorix")); }

// Each item opens its window, or shows its report at once (a chart of
// accounts, the cash and banks, the item coding, the alerts).

void frmMDIKorvant::mnuPPartyInfo_Click() { OpenPartyInfo(); }
void frmMDIKorvant::mnuPModifyPartyInfo_Click() { OpenModPartyInfo(); }
void frmMDIKorvant::mnuPJournalVoucher_Click() { OpenVoucherEntry(VoucherTypes::Journal); }
void frmMDIKorvant::mnuPCashPaidVoucher_Click() { OpenVoucherEntry(VoucherTypes::CashPaid); }
void frmMDIKorvant::mnuPCashReceivedVoucher_Click() { OpenVoucherEntry(VoucherTypes::CashReceived); }
void frmMDIKorvant::mnuPBankPaidVoucher_Click() { OpenVoucherEntry(VoucherTypes::BankPaid); }
void frmMDIKorvant::mnuPBankReceivedVoucher_Click() { OpenVoucherEntry(VoucherTypes::BankReceived); }
void frmMDIKorvant::mnuPModifyJournalVoucher_Click() { OpenModifyVoucher(); }
void frmMDIKorvant::mnuPDebitCreditAccount_Click() { OpenDBCRAccount(); }
void frmMDIKorvant::mnuPChartOfAccountAccountWise_Click() { PrintChartOfAccountAccountWise(); }
void frmMDIKorvant::mnuPChartOfAccountNameWise_Click() { PrintChartOfAccountNameWise(); }
void frmMDIKorvant::mnuPOpeningBalance_Click() { OpenOpeningBalance(); }
// Four items (modify balance, update user, closing date, year-end processing) open through
// OpenIdentification with their RiskyItem instead of opening their own window directly.
void frmMDIKorvant::mnuPModifyBalance_Click() { OpenIdentification(RiskyItem::ModifyBalance); }
void frmMDIKorvant::mnuPSingleVoucher_Click() { OpenPrintVoucher(); }
void frmMDIKorvant::mnuCashReceipt_Click() { OpenCashReceipt(); }
// Three items (cash book, record tracking, voucher listing) open the same OpenPrintVoucherByDates.
void frmMDIKorvant::mnuPMultipleVoucher_Click() { OpenPrintVoucherByDates(); }
void frmMDIKorvant::mnuCashAndBanksUptoDate_Click() { PrintCashAndBankUptoDate(); }
void frmMDIKorvant::mnuRecordTracking_Click() { OpenPrintVoucherByDates(); }
void frmMDIKorvant::mnuVVoucherListing_Click() { OpenPrintVoucherByDates(); }
void frmMDIKorvant::mnuDebitList_Click() { OpenDebitList(); }
void frmMDIKorvant::mnuCreditList_Click() { OpenCreditList(); }
void frmMDIKorvant::mnuTrialBalance_Click() { OpenTrialBalance(); }
void frmMDIKorvant::mnuBalanceSheet_Click() { OpenBalanceSheet(); }
void frmMDIKorvant::mnuPPartyPositionAccountWise_Click() { OpenPartyPosition(false); }
void frmMDIKorvant::mnuPPartyPositionNameWise_Click() { OpenPartyPosition(true); }
void frmMDIKorvant::mnuPPartyPositionSingleDateAccountWise_Click() { OpenPartyPositionSingleDate(false); }
void frmMDIKorvant::mnuPPartyPositionSingleDateNameWise_Click() { OpenPartyPositionSingleDate(true); }
void frmMDIKorvant::mnuPPLedgerOfAccount_Click() { OpenLedgerOfAccount(); }
void frmMDIKorvant::mnuLedgerOfAccountByVoucher_Click() { OpenLedgerOfAccountByVoucher(); }
void frmMDIKorvant::mnuAllPartyLedger_Click() { OpenPartyLedgerAll(); }
void frmMDIKorvant::mnuPPProfitAndLoss_Click() { OpenProfitAndLoss(); }
void frmMDIKorvant::mnuAAllCareOfRecoveryReport_Click() { OpenAllCareOfRecovery(); }
void frmMDIKorvant::mnuASingleCareOfRecoveryReport_Click() { OpenSingleCareOfRecovery(); }
void frmMDIKorvant::mnuComparisonReports_Click() { OpenComparisonReports(); }
void frmMDIKorvant::mnuEnterOtherServices_Click() { OpenOtherServices(); }
void frmMDIKorvant::mnuModifyOtherServices_Click() { OpenModifyOtherServices(); }
void frmMDIKorvant::mnuOtherServicesInvoice_Click() { OpenOtherServicesInvoice(); }
void frmMDIKorvant::mnuPrintOtherServicesRegister_Click() { OpenOtherServiceRegister(); }
void frmMDIKorvant::mnuEnterHotelDetail_Click() { OpenHotel(EntryMode::Enter); }
void frmMDIKorvant::mnuModifyHotelDetail_Click() { OpenHotel(EntryMode::Modify); }
void frmMDIKorvant::mnuDeleteHotelDetail_Click() { OpenHotel(EntryMode::Delete); }
void frmMDIKorvant::mnuViewHotelReports_Click() { OpenHotelReport(); }
void frmMDIKorvant::mnuEnterVehicleDetail_Click() { OpenVehicle(EntryMode::Enter); }
void frmMDIKorvant::mnuModifyVehicleDetail_Click() { OpenVehicle(EntryMode::Modify); }
void frmMDIKorvant::mnuDeleteVehicleDetail_Click() { OpenVehicle(EntryMode::Delete); }
void frmMDIKorvant::mnuViewVehicleReport_Click() { OpenVehicleReport(); }
void frmMDIKorvant::mnuItemCoding_Click() { OpenItemCoding(); }
void frmMDIKorvant::mnuViewItemCoding_Click() { PrintItemCoding(); }
void frmMDIKorvant::mnuEnterStockReceive_Click() { OpenStockReceive(EntryMode::Enter); }
void frmMDIKorvant::mnuModifyStockReceive_Click() { OpenStockReceive(EntryMode::Modify); }
void frmMDIKorvant::mnuDeleteStockReceive_Click() { OpenStockReceive(EntryMode::Delete); }
void frmMDIKorvant::mnuEnterStockIssue_Click() { OpenStockIssue(EntryMode::Enter); }
void frmMDIKorvant::mnuModifyStockIssue_Click() { OpenStockIssue(EntryMode::Modify); }
void frmMDIKorvant::mnuDeleteStockIssue_Click() { OpenStockIssue(EntryMode::Delete); }
void frmMDIKorvant::mnuViewStockReports_Click() { OpenStockReports(); }
void frmMDIKorvant::mnuCreateAlert_Click() { OpenAlert(EntryMode::Enter); }
void frmMDIKorvant::mnuModifyAlert_Click() { OpenAlert(EntryMode::Modify); }
void frmMDIKorvant::mnuDeleteAlert_Click() { OpenAlert(EntryMode::Delete); }
void frmMDIKorvant::mnuViewProcessAlert_Click() { PrintAlerts(AlertText::Process); }
void frmMDIKorvant::mnuViewCompleteAlert_Click() { PrintAlerts(AlertText::Complete); }
void frmMDIKorvant::mnuSearchCommand_Click() { OpenSearch(); }
void frmMDIKorvant::mnuUBackUp_Click() { BackUpDatabase(); }
void frmMDIKorvant::mnuUNewUser_Click() { OpenNewUser(); }
void frmMDIKorvant::mnuUChangePassword_Click() { OpenChangePassword(); }
void frmMDIKorvant::mnuUUpdateUser_Click() { OpenIdentification(RiskyItem::UpdateUser); }
void frmMDIKorvant::mnuUEnterCareOf_Click() { OpenCareOf(); }
void frmMDIKorvant::mnuUClosingDate_Click() { OpenIdentification(RiskyItem::ClosingDate); }
void frmMDIKorvant::mnuEndYearProcessing_Click() { OpenIdentification(RiskyItem::EndYearProcessing); }
void frmMDIKorvant::mnuADalmorix_Click() { ShowAbout(); }

// instance() returns the window LogOn has already shown, or creates one if none exists.
void ApplyUserRights()
{
    frmMDIKorvant* w = frmMDIKorvant::instance();
    std::optional<QStringList> withheld;
    try {
        withheld = UserAccounts::RightsOf(rt().CurrentUserName);
    } catch (const DbError& e) {
        // Without the rights list nothing is offered: better no menu than
        // items the user may not have.
        MsgCritical(e.message());
        w->withholdAllItems();
        return;
    }
    // An empty result leaves every item enabled; otherwise the listed names are disabled and
    // unknown names are skipped.
    if (withheld)
        w->disableItems(*withheld);
}

namespace MainWindow {

// The screen is given in pixels and the window in twips, and the result is in twips. A screen
// wider than 1024 and taller than 768 gets the window centred, then raised by 100 twips. A screen
// only wider than 1024 gets it centred across at the top. Any other screen gets it at the top-left
// corner.
QPoint placement(float screenWidth, float screenHeight, int windowWidthTwips, int windowHeightTwips)
{
    const double screenW = double(screenWidth) * Twips::PerPixel;
    const double screenH = double(screenHeight) * Twips::PerPixel;
    if (screenWidth > 1024 && screenHeight > 768)
        return QPoint(int((screenW - windowWidthTwips) / 2), int((screenH - windowHeightTwips) / 2 - 100));
    if (screenWidth > 1024)
        return QPoint(int((screenW - windowWidthTwips) / 2), 0);
    return QPoint(0, 0);
}

// The screen width in twips is divided by 130, rounding halves to the even quotient. For example,
// 1950 gives 15, 195 (15 + 65 remainder with q = 1, odd) gives 2, and 325 (q = 2, even) stays 2.
// The result is then narrowed to 16 bits.
int reportZoomFor(int screenWidthPixels)
{
    const qint64 twips = qint64(screenWidthPixels) * Twips::PerPixel;
    qint64 q = twips / 130;
    const qint64 r = twips % 130;
    if (2 * r > 130 || (2 * r == 130 && (q % 2) != 0))
        ++q;
    return int(qint16(q));
}

bool stampPasses(const QString& databaseStamp)
{
    // The database's stamp passes when it sorts, case-sensitively, at or before ProgramStamp.
    return QString::compare(databaseStamp, frmMDIKorvant::ProgramStamp, Qt::CaseSensitive) <= 0;
}

} // namespace MainWindow
