#pragma once
// The window "PROFIT & LOSS": three frame sets at one place, one per menu
// item (profit and loss, credit list, debit list); the item shows its own
// and hides the other two. The profit-and-loss frame prints the daily
// income, the daily expense, the profit and loss or the party-wise profit
// and loss of a period; its dates are checked when the print button is
// activated. The credit-list frame prints the payables up to date (airlines
// and agents, all parties with a nil or credit balance, all of them by
// care-of person) or the credit list between two dates; the debit-list
// frame the same for receivables. Their date boxes are enabled only with
// the two-dates option (once an option has been clicked) and checked only
// for it. CANCEL of the profit and loss and of the debit list hides the
// window (typed values stay); CANCEL of the credit list and the close
// image unload it.

#include "core/forms/TaskWindow.h"

class MaskBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

namespace ProfitAndLossText {
inline const QString Caption = QStringLiteral("PROFIT & LOSS");
inline const QString ShortCaption = QStringLiteral("PROFIT AND LOSS");
inline const QString ProfitAndLossTitle = QStringLiteral("PROFIT/LOSS");
inline const QString CreditListTitle = QStringLiteral("CREDIT LIST");
inline const QString DebitListTitle = QStringLiteral("DEBIT LIST");
} // namespace ProfitAndLossText

class frmProfitAndLoss : public TaskWindowOf<frmProfitAndLoss> {
    Q_OBJECT
    friend TaskWindowOf<frmProfitAndLoss>;
    frmProfitAndLoss();

public:
    // Profit and loss.
    QFrame* frOuterProfitAndLoss;
    QFrame* frProfitAndLoss;
    QLabel* lblProfitAndLoss;
    QFrame* Frame3;
    QRadioButton* optIncom;
    QRadioButton* optExpense;
    QRadioButton* optProfitAndLoss;
    QRadioButton* optProfitAndLossPartyWise;
    MaskBox* mskDateFrom;
    MaskBox* mskDateTo;
    QFrame* frButton;
    QPushButton* cmdProfitAndLoss;
    QPushButton* cmdCancel;

    // Credit list.
    QFrame* frOuterCreditList;
    QFrame* frCreditList;
    QLabel* lblCreditList;
    QFrame* Frame5;
    QRadioButton* optPayableAirlines;
    QRadioButton* optAllPayable;
    QRadioButton* optAllPayableCareOf;
    QRadioButton* optCreditListTwoDates;
    MaskBox* mskDateFromCreditList;
    MaskBox* mskDateToCreditList;
    QFrame* frButtonCreditList;
    QPushButton* cmdPrintCreditList;
    QPushButton* cmdCancelCreditList;

    // Debit list.
    QFrame* frOuterDebitList;
    QFrame* frDebitList;
    QLabel* lblDebitList;
    QFrame* Frame4;
    QRadioButton* optReceivableCustomers;
    QRadioButton* optAllReceivable;
    QRadioButton* optAllReceivableCareOf;
    QRadioButton* optDebitListTwoDates;
    MaskBox* mskDateFromDebitList;
    MaskBox* mskDateToDebitList;
    QFrame* frButtonDebitList;
    QPushButton* cmdPrintDebitList;
    QPushButton* cmdCancelDebit;

    void Form_Load() override;
    // The first box of the frame shown.
    QWidget* FirstBox() override;

    // The date check, run when the print button is activated (click, Enter,
    // Space) before its Click; false stops the print.
    bool cmdProfitAndLoss_Check();
    void cmdProfitAndLoss_Click();
    void cmdCancel_Click();
    void cmdCancelDebit_Click();
    void cmdCancelCreditList_Click();

    // The debit and credit lists.
    void EnableCreditListDates();
    void EnableDebitListDates();
    void optPayableAirlines_Click() { EnableCreditListDates(); }
    void optAllPayable_Click() { EnableCreditListDates(); }
    void optAllPayableCareOf_Click() { EnableCreditListDates(); }
    void optCreditListTwoDates_Click() { EnableCreditListDates(); }
    void optReceivableCustomers_Click() { EnableDebitListDates(); }
    void optAllReceivable_Click() { EnableDebitListDates(); }
    void optAllReceivableCareOf_Click() { EnableDebitListDates(); }
    void optDebitListTwoDates_Click() { EnableDebitListDates(); }
    // The date checks of the two-dates option, run when the print button is
    // activated; false stops the print.
    bool cmdPrintCreditList_Check();
    void cmdPrintCreditList_Click();
    bool cmdPrintDebitList_Check();
    void cmdPrintDebitList_Click();
};

// The main window's routine: hides the three frame sets (profit and loss,
// debit list, credit list, in that order); its first touch loads the window.
void HideProfitAndLossFrames();

// PROFIT AND LOSS: the profit-and-loss frame, titled "PROFIT/LOSS" in a
// window captioned "PROFIT & LOSS", shown modeless and brought to the front.
void OpenProfitAndLoss();

// CREDIT LIST / PAYABLE and DEBIT LIST / RECEIVABLE: the frame alone, as it
// was left (nothing preset), shown modeless and brought to the front.
void OpenCreditList();
void OpenDebitList();
