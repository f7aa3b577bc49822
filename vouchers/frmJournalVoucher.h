#pragma once
// The voucher window: the one entry window for journal, cash paid, cash
// received, bank paid and bank received vouchers. Two outer frames at one
// place, one shown at a time:
//  - the voucher frame (frOuterVoucher): the header (date, type, number),
//    the fields of a line, the line buttons SAVE / MODIFY / DELETE that add,
//    change and remove lines of the work table, the pending-lines grid with
//    its totals and the cash in hand before and after the voucher, and the
//    voucher buttons OK / DELETE / ADD A/C / PRINT;
//  - the voucher-number frame (frOuterVoucherNo): SEARCH lists the vouchers
//    of a period in the grid dg, a row picked there names its voucher by
//    type, number and date, and VIEW loads it for modification.
//
// The five ENTER VOUCHER items open it in mode "NEW" (EnterVoucher), MODIFY
// VOUCHER in mode "MODIFY" (ModifyVoucher). The lines live in the work table
// of this workstation's session (vouchers/WorkTable.h) until OK writes them
// to the ledger in one transaction (vouchers/Vouchers.h).
//
// Checks that run when a button is activated (click, Enter, Space), before
// its Click: the side of SAVE and MODIFY, the date, closing-date and
// duplicate checks of OK, the date checks of VIEW and SEARCH, and PRINT's
// test that a voucher has been saved. PRINT prints the voucher saved last
// (SavedVoucher), under the key it was written with.
//
// The class is written in a file per concern: frmJournalVoucher.cpp builds
// the window; the file of each group of handlers is named beside it below.

#include "core/data/Money.h"
#include "core/forms/DataGrid.h"
#include "core/forms/TaskWindow.h"
#include "vouchers/Postings.h"
#include "vouchers/Vouchers.h"
#include "vouchers/WorkTable.h"

#include <QString>
#include <optional>

class MaskBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace VoucherModes {
inline const QString New = QStringLiteral("NEW");
inline const QString Modify = QStringLiteral("MODIFY");
} // namespace VoucherModes

class frmJournalVoucher : public TaskWindowOf<frmJournalVoucher> {
    Q_OBJECT
    friend TaskWindowOf<frmJournalVoucher>;
    frmJournalVoucher();

public:
    // The voucher frame
    QFrame* frOuterVoucher;
    QFrame* frTitle;
    QLabel* lblTitle;
    MaskBox* mskDate;
    QComboBox* cmbVoucherType;
    QLineEdit* txtVoucherNo;
    QLineEdit* txtInvoiceNo;
    QComboBox* cmbPartyName;
    MaskBox* mskPartyCode;
    QLineEdit* txtDesc;
    QLineEdit* txtAmount;
    QComboBox* cmbSearchDesc;
    QComboBox* cmbDBCR;
    QLabel* lblBalance;
    QLineEdit* txtBalance;
    QFrame* frDebitButton;
    QPushButton* cmdNew;        // SAVE: adds a line
    QPushButton* cmdModify;     // MODIFY: changes the current line
    QPushButton* cmdDelete;     // DELETE: removes the current line
    QLabel* lblGridHint;
    DataGrid* dgVoucher;
    QLabel* lblTotalDebit;
    QLabel* lblTotalCredit;
    QLineEdit* txtTotalDebit;
    QLineEdit* txtTotalCredit;
    QLabel* lblPCashInHand;
    QLineEdit* txtPCashInHand;
    QLabel* lblCCashInHand;
    QLineEdit* txtCCashInHand;
    QFrame* frSave;
    QPushButton* cmdModifyVoucher;   // OK: saves the voucher
    QPushButton* cmdDeleteVoucher;   // DELETE: deletes the voucher
    QPushButton* cmdAddParty;        // ADD A/C
    QPushButton* cmdPrint;           // PRINT

    // The voucher-number frame
    QFrame* frOuterVoucherNo;
    QFrame* frVoucherNo;
    QLabel* lblVoucherNo;
    QComboBox* cmbModifyVoucherType;
    QLineEdit* txtShowVoucherNo;
    MaskBox* mskDateModifyVoucher;
    MaskBox* mskDateFrom;
    MaskBox* mskDateTo;
    DataGrid* dg;
    QFrame* frButton;
    QPushButton* cmdSearch;
    QPushButton* cmdVoucherNoOkay;   // VIEW
    QPushButton* cmdVoucherNoCancel;

    void Form_Load() override;
    void Form_Activate() override;
    // Asks the closing question; Yes empties the work table.
    bool Form_QueryUnload() override;

    // Preparation by the menu items (frmJournalVoucherOpen.cpp).

    // The shared preparation of the five ENTER VOUCHER items: mode "NEW",
    // the voucher frame with the cash in hand, an empty work table, today's
    // date; shows the window.
    static void PrepareVoucherEntry();
    // An ENTER VOUCHER item: the preparation, then the type list, title and
    // type of the kind ("JV", "CP", "CR", "BP", "BR"), which fetches the next
    // number; the focus goes to the date.
    static void EnterVoucher(const QString& type);
    // MODIFY VOUCHER: mode "MODIFY", the voucher-number frame, an empty work
    // table; shows the window.
    static void ModifyVoucher();

    // Header and line fields (frmJournalVoucherFields.cpp).
    void cmbVoucherType_Change();
    void mskDate_LostFocus();
    void cmbPartyName_Change();
    void cmbPartyName_LostFocus();
    void mskPartyCode_LostFocus();
    void cmbDBCR_LostFocus();

    // Line buttons and the pick from the grid (frmJournalVoucherLines.cpp).

    // The side check of SAVE and MODIFY (forces the side of "CP" and "CR").
    bool cmdNew_Check();
    void cmdNew_Click();
    bool cmdModify_Check();
    void cmdModify_Click();
    void cmdDelete_Click();
    void dgVoucher_Click();

    // Voucher buttons (frmJournalVoucherSave.cpp).

    // The date, closing-date and duplicate checks of OK.
    bool cmdModifyVoucher_Check();
    void cmdModifyVoucher_Click();
    void cmdDeleteVoucher_Click();
    void cmdAddParty_Click();
    // No voucher saved yet in this run: the message, focus to the number.
    bool cmdPrint_Check();
    // Prints the voucher saved last in a new viewer.
    void cmdPrint_Click();

    // The voucher-number frame: VIEW and CANCEL (frmJournalVoucherLoad.cpp),
    // SEARCH and the pick from its grid (frmJournalVoucherSearch.cpp).
    bool cmdVoucherNoOkay_Check();
    void cmdVoucherNoOkay_Click();
    void cmdVoucherNoCancel_Click();
    // The two dates of the period, the start first.
    bool cmdSearch_Check();
    // Lists the vouchers of the period in the grid.
    void cmdSearch_Click();
    // The picked row's type, number and date into the boxes VIEW reads.
    void dg_Click();

    // The work table of this workstation's session.
    WorkTable& workTable() { return table_; }
    // The voucher loaded for modification (MODIFY mode, after VIEW).
    const std::optional<Vouchers::Loaded>& loadedVoucher() const { return loaded_; }
    // The number the window proposed for the new voucher (0 in MODIFY mode).
    qint64 proposedNumber() const { return proposedNumber_; }

    // Window-level variables: they keep their values for the whole run.

    // The current line: the line last added, or the line last picked.
    static inline qint64 CurrentLineNo = 0;
    // The voucher last saved in this window, under the key it was written
    // with (the number it was saved under, not the next number shown).
    static inline VoucherKey SavedVoucher;

private:
    // While one lives, the program moves the focus: the boxes' checks stay quiet.
    struct QuietFocus {
        explicit QuietFocus(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
        ~QuietFocus() { flag_ = was_; }
        bool& flag_;
        bool was_;
    };

    struct LineFields {
        VoucherKey header;
        PostingLine line;
    };
    // The checks common to adding, changing and removing a line, in order;
    // the first failure shows its message and moves the focus.
    bool commonLineChecks();
    // Those checks, then the line's values: a valid date and side, an
    // amount, an account that takes postings (not the cash account of a
    // cash voucher).
    std::optional<LineFields> lineFromFields();
    std::optional<Side> sideOnScreen() const;
    bool sideCheck();
    // A voucher number typed into a digits box: nothing for an empty box or
    // text that is not a whole number.
    static std::optional<qint64> numberOf(const QString& text);
    // The header on screen; the number is 0 when the box is empty.
    VoucherKey headerOnScreen() const;
    void refreshGrid();
    // Totals of the pending lines into the total boxes ("0" and "0" when
    // there is none and `zeroWhenNone`, otherwise the boxes keep their text).
    std::optional<WorkTotals> showTotals(bool zeroWhenNone);
    void showCurrentCash(const WorkTotals& totals, int decimals);
    // After a line is added, changed or removed: the totals, the current
    // cash of a cash voucher, then the message and the boxes ready for the next line.
    void showLineTotals(const QString& voucherType, bool zeroWhenNone);
    void lineWritten(const QString& message);
    Money previousCash() const;
    // Reads the cash account's balance (before `before`, or all of it) and
    // keeps it as the run's cash in hand, which previousCash() shows.
    static void keepCashInHand(const QDate& before = {});
    void showCashBoxes(bool visible);
    // Shows one outer frame and hides the other, with the focus on `focus`;
    // the date box's checks stay quiet while the focus moves.
    void switchFrame(bool voucherFrame, QWidget* focus);
    void placeButtons();
    // The search grid: the columns of Vouchers::VouchersInPeriod.
    enum SearchColumn { SearchNumber, SearchType, SearchDate };
    static QList<DataGrid::Column> searchGridColumns();
    // Whether the focus, leaving a control, went to another control of this
    // window (not while the program moves it).
    bool focusStaysHere() const;

    WorkTable table_;
    std::optional<Vouchers::Loaded> loaded_;
    qint64 proposedNumber_ = 0;
    bool quiet_ = false;   // the program moves the focus: no field checks
};

// The main window's handlers of the ENTER VOUCHER items ("JV", "CP", "CR",
// "BP", "BR") and of MODIFY VOUCHER.
void OpenVoucherEntry(const QString& type);
void OpenModifyVoucher();
