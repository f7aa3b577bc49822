// Linked beside app/main.cpp into korvant-newuser-driver: a new user's first
// session, through the real windows. Log on to the database the database
// tool has just made, create two accounts (CREATE ACCOUNT), enter a journal
// voucher and a cash paid voucher (ENTER VOUCHER), print the supplier's
// ledger (LEDGER OF ACCOUNT) and save it as PDF through the real file
// dialog, close the viewer and leave the program through its closing
// question. tst_newuser reads the exit status, the PDF and the database.
//
//   korvant-newuser-driver --new-user PROFILE SERVER DATABASE USER PASSWORD PDF DAY
//
// An empty SERVER leaves the start-up window's server box on its first name.
// DAY (dd/mm/yyyy) is the workstation's day for the whole session, so a run
// across midnight dates everything alike.
// What is entered is in driver/NewUserPath.h.

#include "accounts/frmPartyInfo.h"
#include "accounts/frmPartySearch.h"
#include "app/frmMDIKorvant.h"
#include "core/data/Clock.h"
#include "core/data/Dates.h"
#include "core/data/Lookups.h"
#include "core/forms/DataGrid.h"
#include "core/forms/ItemRunner.h"
#include "core/forms/MaskBox.h"
#include "core/viewer/frmViewReport.h"
#include "driver/NewUserPath.h"
#include "driver/StepScript.h"
#include "vouchers/frmJournalVoucher.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

using namespace StepScript;
using NewUserPath::Account;

bool mainWindowActive()
{
    return frmMDIKorvant::exists() && activeOnScreen(frmMDIKorvant::instance());
}

// ---- CREATE ACCOUNT

frmPartyInfo* accountWindow()
{
    return frmPartyInfo::exists() && frmPartyInfo::instance()->isVisible() && mainWindowActive()
        ? frmPartyInfo::instance()
        : nullptr;
}

// The window is ready for an account: its boxes empty, as it opens and as a
// save leaves it.
bool accountWindowEmpty()
{
    frmPartyInfo* w = accountWindow();
    return w && w->mskPartyCode->Text() == w->mskPartyCode->emptyText() && w->txtPartyName->text().isEmpty();
}

// The boxes in tab order; the date keeps the closing date the window offers.
void enterAccount(const Account& a)
{
    frmPartyInfo* w = frmPartyInfo::instance();
    fillMask(w->mskPartyCode, a.code);
    type(w->txtPartyName, a.name);
    type(w->txtPartyAddress, a.address);
    type(w->txtPartyPhone, a.phone);
    type(w->txtBalance, a.balance);
    pick(w->cmbDBCR, a.side);
    enter(w->mskDate);
    press(w->cmdPartySave);
}

QList<Step> createAccount(const Account& a)
{
    return {when(QStringLiteral("CREATE ACCOUNT: ") + a.name, accountWindowEmpty, [a] { enterAccount(a); }),
            answer(QStringLiteral("Party Info. has added successfully"))};
}

// ---- ENTER VOUCHER

// The voucher window of the type on screen, holding `lines` lines.
std::function<bool()> voucherWindowWith(const QString& type, int lines)
{
    return [type, lines] {
        if (!frmJournalVoucher::exists() || !mainWindowActive())
            return false;
        frmJournalVoucher* w = frmJournalVoucher::instance();
        return w->isVisible() && w->frOuterVoucher->isVisible() && w->cmbVoucherType->currentText() == type
            && !w->txtVoucherNo->text().isEmpty() && w->dgVoucher->rowCount() == lines;
    };
}

// One line: the account by its name, the narration, the amount and, where
// the voucher type leaves it open, the side; then the line's SAVE.
void enterLine(const Account& a, const QString& desc, const QString& amount, const QString& side)
{
    frmJournalVoucher* w = frmJournalVoucher::instance();
    type(w->cmbPartyName, a.name);
    type(w->txtDesc, desc);
    type(w->txtAmount, amount);
    if (!side.isEmpty())
        pick(w->cmbDBCR, side);
    press(w->cmdNew);
}

QList<Step> voucherLine(const QString& type, int linesBefore, const Account& a, const QString& desc,
                        const QString& amount, const QString& side = {})
{
    return {when(QStringLiteral("%1 voucher, line %2: %3").arg(type).arg(linesBefore + 1).arg(a.name),
                 voucherWindowWith(type, linesBefore), [=] { enterLine(a, desc, amount, side); }),
            answer(QStringLiteral("Party has Debited/Credited successfully"))};
}

QList<Step> saveVoucher(const QString& type, int lines)
{
    return {when(QStringLiteral("%1 voucher: OK").arg(type), voucherWindowWith(type, lines),
                 [] { press(frmJournalVoucher::instance()->cmdModifyVoucher); }),
            answer(QStringLiteral("Voucher has saved successfully"))};
}

// ---- LEDGER OF ACCOUNT and the viewer

frmPartySearch* ledgerWindow()
{
    return frmPartySearch::exists() && frmPartySearch::instance()->frOuterParty1->isVisible()
            && frmPartySearch::instance()->isVisible() && mainWindowActive()
        ? frmPartySearch::instance()
        : nullptr;
}

frmViewReport* viewer()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<frmViewReport*>(w); v && v->isVisible())
            return v;
    return nullptr;
}

QFileDialog* saveDialog()
{
    return qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
}

void startScript()
{
    const QStringList a = arguments(QStringLiteral("--new-user"), 7,
                                    QStringLiteral("--new-user PROFILE SERVER DATABASE USER PASSWORD PDF DAY"));
    const QString pdf = a[5];
    const QDate day = Dates::parseDmy(a[6]);
    if (!day.isValid())
        fail(QStringLiteral("no day in ") + a[6]);
    Clock::setToday(day);
    // The file dialog is Qt's own on every platform, so the script can type into it.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);

    using namespace NewUserPath;
    const QString year = QString::number(day.year());
    QList<Step> steps = startAndLogOn(a[0], a[1], a[2], a[3], a[4]);
    steps << when(QStringLiteral("menu: CREATE ACCOUNT"), {}, [] { RunItem(QStringLiteral("mnuPPartyInfo")); })
          << createAccount(Customer) << createAccount(Supplier)

          << when(QStringLiteral("menu: JOURNAL VOUCHER"), accountWindowEmpty,
                  [] { RunItem(QStringLiteral("mnuPJournalVoucher")); })
          << voucherLine(QStringLiteral("JV"), 0, Customer, JournalDesc, JournalAmount, QStringLiteral("DR"))
          << voucherLine(QStringLiteral("JV"), 1, Supplier, JournalDesc, JournalAmount, QStringLiteral("CR"))
          << saveVoucher(QStringLiteral("JV"), 2)

          << when(QStringLiteral("menu: CASH PAID VOUCHER"), voucherWindowWith(QStringLiteral("JV"), 0),
                  [] { RunItem(QStringLiteral("mnuPCashPaidVoucher")); })
          << voucherLine(QStringLiteral("CP"), 0, Supplier, CashPaidDesc, CashPaidAmount)
          << saveVoucher(QStringLiteral("CP"), 1)

          << when(QStringLiteral("menu: LEDGER OF ACCOUNT"), voucherWindowWith(QStringLiteral("CP"), 0),
                  [] { RunItem(QStringLiteral("mnuPPLedgerOfAccount")); })
          << when(QStringLiteral("LEDGER OF ACCOUNT: ") + Supplier.name, [] { return ledgerWindow() != nullptr; },
                  [year] {
                      frmPartySearch* w = ledgerWindow();
                      fillMask(w->mskDateFrom1, QStringLiteral("01/01/") + year);
                      fillMask(w->mskDateTo1, QStringLiteral("31/12/") + year);
                      type(w->cmbPartyName1, Supplier.name);
                      // Leaving the name fills the code.
                      press(w->cmdLedgerOfAccount);
                  })
          << when(QStringLiteral("report viewer: SAVE AS PDF"),
                  [] { return activeOnScreen(viewer()) && viewer()->crViewer->pageCount() > 0; },
                  [] { press(viewer()->crViewer->cmdExport); })
          << when(QStringLiteral("save dialog: the file name"), [] { return activeOnScreen(saveDialog()); },
                  [pdf] {
                      QFileDialog* d = saveDialog();
                      auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                      auto* buttons = d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
                      if (!name || !buttons || !buttons->button(QDialogButtonBox::Save))
                          fail(QStringLiteral("the save dialog has no file name box or Save button"));
                      enter(name);
                      name->setText(pdf);
                      press(buttons->button(QDialogButtonBox::Save));
                  })
          << when(QStringLiteral("close the viewer"),
                  [pdf] { return QFileInfo(pdf).size() > 0 && !saveDialog() && activeOnScreen(viewer()); },
                  [] { viewer()->close(); })
          << when(QStringLiteral("the viewer closed"), [] { return !viewer(); })
          << closeProgram();
    QTimer::singleShot(0, qApp, [steps] { run(steps, 30000); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startScript)
