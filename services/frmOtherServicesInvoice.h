#pragma once
// The invoice window, OTHER SERVICES INVOICE (DEBIT CREDIT INVOICE): SEARCH
// lists the service entries of a period, one row per voucher number,
// invoice number and date; a click on a row takes its voucher number and
// date into the boxes; PRINT prints the invoice of the entry with that
// voucher number on that date (SINGLE INVOICE), or of every entry with that
// invoice number on that date (MULTIPLE INVOICE). The window writes
// nothing. The close image unloads it; there is no CANCEL.

#include "core/forms/TaskWindow.h"

class DataGrid;
class MaskBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace InvoiceText {
inline const QString Caption = QStringLiteral("OTHER SERVICES INVOICE");
inline const QString Title = QStringLiteral("INVOICE");
inline const QString InvoiceLabel = QStringLiteral("INVOICE #:");
inline const QString VoucherLabel = QStringLiteral("VOUCHER #:");
inline const QString NumberMissing = QStringLiteral("Invoice # is missing, please enter invoice #");
// SINGLE INVOICE selects by voucher number, a whole number.
inline const QString VoucherNotNumber =
    QStringLiteral("Voucher # must be a whole number for a single invoice, please enter correct voucher #");
} // namespace InvoiceText

class frmOtherServicesInvoice : public TaskWindowOf<frmOtherServicesInvoice> {
    Q_OBJECT
    friend TaskWindowOf<frmOtherServicesInvoice>;
    frmOtherServicesInvoice();

public:
    QFrame* frOuterInv;
    QFrame* frInv;
    QLabel* lblInvoiceNo;
    QRadioButton* optSingleInvoice;
    QRadioButton* optMultipleInvoice;
    MaskBox* mskInvoiceDateFrom;
    MaskBox* mskInvoiceDateTo;
    QLabel* lblInvoice;
    QLineEdit* txtInvoiceNo;
    MaskBox* mskDate;
    QFrame* frButton1;
    QPushButton* cmdInvoiceNo;        // SEARCH
    QPushButton* cmdInvoiceGenInv;    // PRINT
    DataGrid* dgDate;

    void Form_Load() override;

    // The two dates, checked when SEARCH is activated.
    bool cmdInvoiceNo_Check();
    // Lists the entries of the period.
    void cmdInvoiceNo_Click();
    // The clicked row's voucher number and date into the boxes.
    void dgDate_Click();
    // Its checks in order (the number, a whole number for a single invoice,
    // the date), then the invoice in a new viewer.
    void cmdInvoiceGenInv_Click();

    // DEBIT CREDIT INVOICE: both buttons shown, the window brought to the
    // front, the focus in the first date.
    static void mnuOtherServicesInvoice_Click();
};

void OpenOtherServicesInvoice();
