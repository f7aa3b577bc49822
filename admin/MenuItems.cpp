/*
 * Holds the main window's menu items as one static table and derives from it what the rights
 * window needs. All builds the table on its first call and hands back the same list after that.
 * Boxes keeps the items that have a frame and sorts them by box number. PlainCaption and
 * BoxCaption turn an item into the text its rights box shows. Each entry lists depth, caption,
 * name, frame, box and box caption in the order Item declares them, so fields left off at the end
 * keep their defaults.
 */
#include "admin/MenuItems.h"

#include <algorithm>

namespace MenuItems {

// Returns a reference to a function-local static, built once on the first call. Depth works by
// position: an entry of depth 2 belongs under the nearest earlier entry of depth 1. Inserting or
// moving an entry therefore changes which title the entries after it hang under.
const QList<Item>& All()
{
    // Entries that stop at the name, such as the separators and the alert subitems, keep a null
    // frame and box 0, so they get no rights box. A sixth string sets the box caption where it
    // differs from the menu's: CASH BOOK BETWEEN TWO DATES reads CASH BOOK B/W TWO DATES in its
    // box.
    static const QList<Item> items = {
        {0, "&ACCOUNT", "mnuAccount", "Frame1", 66},
        {1, "CREATE ACCOUNT", "mnuPPartyInfo", "Frame1", 79},
        {1, "MODIFY ACCOUNT", "mnuPModifyPartyInfo", "Frame1", 78},
        {1, "-", "mnuPPSep1"},
        {1, "ENTER VOUCHER", "mnuPEnterVoucher", "Frame1", 77},
        {2, "JOURNAL VOUCHER", "mnuPJournalVoucher", "Frame1", 76},
        {2, "CASH PAID VOUCHER", "mnuPCashPaidVoucher", "Frame1", 75},
        {2, "CASH RECEIVED VOUCHER", "mnuPCashReceivedVoucher", "Frame1", 74},
        {2, "BANK PAID VOUCHER", "mnuPBankPaidVoucher", "Frame1", 73},
        {2, "BANK RECEIVED VOUCHER", "mnuPBankReceivedVoucher", "Frame1", 72},
        {1, "MODIFY VOUCHER", "mnuPModifyJournalVoucher", "Frame1", 71},
        {1, "-", "mnuASep2"},
        {1, "DEBIT/CREDIT ACCOUNT", "mnuPDebitCreditAccount", "Frame1", 70},
        {1, "CHART OF ACCOUNT", "mnuPPChartOfAccount", "Frame1", 69},
        {2, "ACCOUNT WISE", "mnuPChartOfAccountAccountWise", "Frame1", 68},
        {2, "NAME WISE", "mnuPChartOfAccountNameWise", "Frame1", 67},
        {1, "PARTY BALANCES", "mnuPTrialBalance", "Frame1", 80},
        {2, "OPENING BALANCE", "mnuPOpeningBalance", "Frame2", 54},
        {2, "MODIFY BALANCE", "mnuPModifyBalance", "Frame2", 64},
        {1, "VIEW/PRINT REPORTS", "mnuPPrintParty", "Frame2", 63},
        {2, "PRINT VOUCHER", "mnuPSingleVoucher", "Frame2", 55},
        {2, "CASH RECEIPT", "mnuCashReceipt", "Frame2", 52},
        {2, "CASH AND BANKS", "mnuCashAndBanks", "Frame2", 56},
        {3, "CASH BOOK BETWEEN TWO DATES", "mnuPMultipleVoucher", "Frame2", 57, "CASH BOOK B/W TWO DATES"},
        {3, "UPTO DATE", "mnuCashAndBanksUptoDate", "Frame2", 58},
        {2, "RECORD TRACKING", "mnuRecordTracking", "Frame2", 53},
        {2, "VOUCHER LISTING", "mnuVVoucherListing", "Frame2", 51},
        // Two boxes that stand for no item: refusing them restricts nothing.
        {2, nullptr, "mnuDailyTransactionList", "Frame2", 59, "DAILY TRANSACTION LIST"},
        {2, nullptr, "mnuPDailyJournalVoucher", "Frame2", 60, "DAILY JOURNAL VOUCHER"},
        {2, "DEBIT LIST / RECEIVABLE", "mnuDebitList", "Frame2", 61, "DEBIT LIST"},
        {2, "CREDIT LIST / PAYABLE", "mnuCreditList", "Frame2", 62, "CREDIT LIST"},
        {2, "TRIAL BALANCE", "mnuTrialBalance", "Frame2", 65},
        {2, "BALANCE SHEET", "mnuBalanceSheet", "Frame3", 42},
        {2, "PARTY POSITION", "mnuPPartyPosition", "Frame3", 43},
        {3, "ORDER BY ACCOUNT", "mnuPPartyPositionAccountWise", "Frame3", 41},
        {3, "ORDER BY NAME", "mnuPPartyPositionNameWise", "Frame3", 40},
        {2, "PARTY POSITION UP TO", "mnuPPartyPositionUpTo", "Frame3", 38, "PARTY POSITION UPTO"},
        {3, "ORDER BY ACCOUNT", "mnuPPartyPositionSingleDateAccountWise", "Frame3", 39},
        {3, "ORDER BY NAME", "mnuPPartyPositionSingleDateNameWise", "Frame3", 37},
        {2, "LEDGER OF ACCOUNT", "mnuPPLedgerOfAccount", "Frame3", 44},
        {2, "LEDGER OF ACCOUNT BY VOUCHER", "mnuLedgerOfAccountByVoucher", "Frame3", 46},
        {2, "ALL PARTY LEDGER", "mnuAllPartyLedger", "Frame3", 36},
        {2, "PROFIT AND LOSS", "mnuPPProfitAndLoss", "Frame3", 45},
        {2, "RECOVERY REPORT", "mnuARecoveryReport", "Frame3", 50},
        {3, "ALL CARE OF", "mnuAAllCareOfRecoveryReport", "Frame3", 49},
        {3, "SINGLE CARE OF", "mnuASingleCareOfRecoveryReport", "Frame3", 48},
        {2, "COMPARISON REPORTS", "mnuComparisonReports", "Frame3", 47},
        {0, "LEDGER &ENTRY", "mnuOtherServices", "Frame13", 33},
        {1, "LEDGER ENTRIES", "mnuEnterOtherServices", "Frame13", 35},
        {1, "MODIFY LEDGER ENTRIES", "mnuModifyOtherServices", "Frame13", 34},
        {1, "-", "mnuServicesSep"},
        {1, "DEBIT CREDIT INVOICE", "mnuOtherServicesInvoice", "Frame13", 32},
        {1, "VIEW DEBIT/CREDIT REGISTER", "mnuPrintOtherServicesRegister", "Frame13", 31},
        {0, "&HOTEL", "mnuHotel", "Frame5", 8},
        {1, "ENTER HOTEL DETAIL", "mnuEnterHotelDetail", "Frame5", 6},
        {1, "MODIFY HOTEL DETAIL", "mnuModifyHotelDetail", "Frame5", 7},
        {1, "DELETE HOTEL DETAIL", "mnuDeleteHotelDetail", "Frame5", 9},
        {1, "-", "mnuSepHotel"},
        {1, "VIEW HOTEL REPORTS", "mnuViewHotelReports", "Frame5", 10},
        {0, "&VEHICLE", "mnuVehicle", "Frame6", 3},
        {1, "ENTER VEHICLE DETAIL", "mnuEnterVehicleDetail", "Frame6", 5},
        {1, "MODIFY VEHICLE DETAIL", "mnuModifyVehicleDetail", "Frame6", 4},
        {1, "DELETE VEHICLE DETAIL", "mnuDeleteVehicleDetail", "Frame6", 2},
        {1, "-", "mnuSep2"},
        {1, "VIEW VEHICLE REPORT", "mnuViewVehicleReport", "Frame6", 1},
        {0, "&SPARE PART", "mnuSparePart", "Frame4", 12},
        {1, "ITEM CODING", "mnuItemCoding", "Frame4", 20},
        {1, "VIEW ITEM CODING", "mnuViewItemCoding", "Frame4", 17},
        {1, "-", "mnuSepIs"},
        {1, "ENTER STOCK RECEIVE", "mnuEnterStockReceive", "Frame4", 16},
        {1, "MODIFY STOCK RECEIVE", "mnuModifyStockReceive", "Frame4", 15},
        {1, "DELETE STOCK RECEIVE", "mnuDeleteStockReceive", "Frame4", 14},
        {1, "-", "mnuSepS"},
        {1, "ENTER STOCK ISSUE", "mnuEnterStockIssue", "Frame4", 11},
        {1, "MODIFY STOCK ISSUE", "mnuModifyStockIssue", "Frame4", 13},
        {1, "DELETE STOCK ISSUE", "mnuDeleteStockIssue", "Frame4", 18},
        {1, "-", "mnuSepI"},
        {1, "VIEW STOCK REPORTS", "mnuViewStockReports", "Frame4", 19},
        {0, "A&LERT", "mnuAlert", "Frame9", 22},
        {1, "CREATE ALERT", "mnuCreateAlert"},
        {1, "MODIFY ALERT", "mnuModifyAlert"},
        {1, "DELETE ALERT", "mnuDeleteAlert"},
        {1, "-", "mnuSep3"},
        {1, "VIEW PROCESS ALERT", "mnuViewProcessAlert"},
        {1, "VIEW COMPLETE ALERT", "mnuViewCompleteAlert"},
        {0, "&SEARCH", "mnuSearch", "Frame9", 21, "SEARCH COMMAND"},
        {1, "SEARCH COMMAND", "mnuSearchCommand"},
        {0, "&UTILITIES", "mnuUtilities", "Frame9", 29},
        {1, "BACK UP", "mnuUBackUp", "Frame9", 24},
        {1, "CREATE NEW USER", "mnuUNewUser", "Frame9", 25},
        {1, "CHANGE PASSWORD", "mnuUChangePassword", "Frame9", 26},
        {1, "UPDATE USER", "mnuUUpdateUser", "Frame9", 27},
        {1, "ENTER CARE OF PERSON ", "mnuUEnterCareOf", "Frame9", 30},
        {1, "-", "mnuUSep3"},
        {1, "CLOSING DATE", "mnuUClosingDate", "Frame9", 28},
        {1, "END YEAR PROCESSING", "mnuEndYearProcessing", "Frame9", 23},
        {1, "ABOUT DALMORIX", "mnuADalmorix"},
    };
    return items;
}

// A null caption, which marks a box with no menu item, gives false before any comparison is made.
// Only a caption that is exactly one hyphen counts, so the menu and this test must use the same
// text.
bool Item::isSeparator() const
{
    return caption && QLatin1String(caption) == QLatin1String("-");
}

// Copies each item whose frame is set, then orders the copies by box number alone. The result
// follows the boxes' control order, not the menu's order. For example, the five vehicle entries
// hold boxes 1 to 5 and come first, though they sit late in the menu.
QList<Item> Boxes()
{
    QList<Item> out;
    for (const Item& i : All())
        if (i.hasBox())
            out << i;
    std::sort(out.begin(), out.end(), [](const Item& a, const Item& b) { return a.box < b.box; });
    return out;
}

// Removes every ampersand, not only the first, then chops trailing blanks one at a time; leading
// blanks stay. For example, "&ACCOUNT" becomes "ACCOUNT", and "ENTER CARE OF PERSON " loses its
// final blank.
QString PlainCaption(const QString& menuCaption)
{
    QString plain = menuCaption;
    plain.remove(QLatin1Char('&'));
    while (plain.endsWith(QLatin1Char(' ')))
        plain.chop(1);
    return plain;
}

// A box caption set on the item wins over the menu's caption; otherwise the menu caption is
// cleaned by PlainCaption. Both entries with a null caption carry a box caption, so the fall-back
// never meets one of them.
QString BoxCaption(const Item& item)
{
    if (item.boxCaption)
        return QString::fromLatin1(item.boxCaption);
    return PlainCaption(QString::fromLatin1(item.caption));
}

} // namespace MenuItems
