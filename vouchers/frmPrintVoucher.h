#pragma once
// The print window "PRINT VOUCHER": two frames at one place, the one the
// menu item wants shown. The single-voucher frame prints one voucher picked
// by type, number and date; the date-range frame prints the cash book, the
// voucher listing (of one type or "ALL"), the voucher crash report, the
// daily transaction list or record tracking for a period. The dates are
// checked when a print button is activated. The window writes nothing but
// the report parameter row. CANCEL and the close image unload it, so the
// next opening reads the type lists and dates afresh and selects the cash
// book again.

#include "core/forms/TaskWindow.h"

class MaskBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace PrintVoucherText {
inline const QString Caption = QStringLiteral("PRINT VOUCHER");
inline const QString NumberMissing = QStringLiteral("Please enter voucher #, empty field doesn't show any voucher");
inline const QString TypeMissing = QStringLiteral("Voucher type is missing, please select voucher type");
} // namespace PrintVoucherText

class frmPrintVoucher : public TaskWindowOf<frmPrintVoucher> {
    Q_OBJECT
    friend TaskWindowOf<frmPrintVoucher>;
    frmPrintVoucher();

public:
    // One voucher.
    QFrame* frOuterVoucherNo;
    QFrame* frVoucherNo;
    QLabel* lblVoucherNo;
    QComboBox* cmbVoucherType;
    QLineEdit* txtShowVoucherNo;
    MaskBox* mskDate;
    QFrame* frButtonVoucherNo;
    QPushButton* cmdVoucherNoOkay;
    QPushButton* cmdVoucherNoCancel;

    // Reports over a period.
    QFrame* frOuterVoucherDate;
    QFrame* frClosingDate;
    QLabel* lblClosingDate;
    MaskBox* mskDateFrom;
    MaskBox* mskDateTo;
    QRadioButton* optCashBook;
    QRadioButton* optVoucherListing;
    QComboBox* cmbVoucherListing;
    QRadioButton* optVoucherCrashReport;
    QRadioButton* optDailyTransactionList;
    QRadioButton* optRecordTracking;
    QFrame* frButtonVoucherDate;
    QPushButton* cmdSearch;
    QPushButton* cmdVoucherCancel;

    void Form_Load() override;

    // The date check, run when the print button is activated (click, Enter,
    // Space) before its Click; false stops the print.
    bool cmdVoucherNoOkay_Check();
    void cmdVoucherNoOkay_Click();
    bool cmdSearch_Check();
    void cmdSearch_Click();
    void cmdVoucherNoCancel_Click();
    void cmdVoucherCancel_Click();
};

// PRINT VOUCHER: the single-voucher frame, shown modeless and brought to the front.
void OpenPrintVoucher();
// CASH BOOK BETWEEN TWO DATES (and the CASH BOOK label), RECORD TRACKING and
// VOUCHER LISTING: the date-range frame; the report printed is the option
// selected in the window.
void OpenPrintVoucherByDates();
