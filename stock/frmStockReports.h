#pragma once
// The stock report window "STOCK REPORTS": one of four reports is chosen
// with an option (the purchases, the issues, the stock summary up to date,
// the ledger of one item), narrowed by the text boxes that report uses and
// the period, and opened in a new viewer by PRINT. The boxes stay usable
// whatever the option; each report reads only its own (the purchases: party
// and item; the issues: vehicle, issuer and item; the ledger: item; the
// summary: none, and no dates). The two dates are checked when PRINT is
// activated, their order is not; the ledger also needs the name of a stored
// item. CANCEL and the close image unload the
// window, so the next opening starts again from the purchases, the first
// open date and today, with the lists read afresh.

#include "core/forms/TaskWindow.h"

class MaskBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

class frmStockReports : public TaskWindowOf<frmStockReports> {
    Q_OBJECT
    friend TaskWindowOf<frmStockReports>;
    frmStockReports();

public:
    QFrame* frOuter;
    QFrame* frTitle;
    QLabel* lblTitle;
    QFrame* frOptions;
    QRadioButton* optStockPurchase;
    QRadioButton* optStockIssue;
    QRadioButton* optStockSummary;
    QRadioButton* optLedgerOfStock;
    QFrame* frFields;
    QComboBox* cmbPartyName;
    QComboBox* cmbItemName;
    QComboBox* cmbIssuedBy;
    QComboBox* cmbVehicleNo;
    MaskBox* mskDateFrom;
    MaskBox* mskDateTo;
    QFrame* frButton;
    QPushButton* cmdSearch;
    QPushButton* cmdCancel;

    void Form_Load() override;

    // DATE FROM, then DATE TO when the first is valid, then for the ledger
    // an item of the name in ITEM NAME; false stops the report.
    bool cmdSearch_Check();
    // Opens the report of the first option selected.
    void cmdSearch_Click();
    void cmdCancel_Click();
};

// The main window's VIEW STOCK REPORTS item: shows the window, presetting nothing.
void OpenStockReports();
