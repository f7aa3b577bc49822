#pragma once
// The register window, OTHER SERVICES (VIEW DEBIT/CREDIT REGISTER and the
// D/C REGISTER label): SEARCH prints the register of the service entries
// between the two dates, which it writes into the report parameter row.
// The dates are checked when SEARCH is activated. CANCEL hides the window
// with its dates; the close image unloads it, so the next opening proposes
// the first open date and today again.

#include "core/forms/TaskWindow.h"

class MaskBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

namespace ServiceRegisterText {
inline const QString Caption = QStringLiteral("OTHER SERVICES");
inline const QString Title = QStringLiteral("ENTRIES REGISTER");
} // namespace ServiceRegisterText

class frmOtherServiceRegister : public TaskWindowOf<frmOtherServiceRegister> {
    Q_OBJECT
    friend TaskWindowOf<frmOtherServiceRegister>;
    frmOtherServiceRegister();

public:
    QFrame* frDetailVoucher;
    QFrame* frTitle;
    QLabel* lblSale;
    MaskBox* mskDateFrom;
    MaskBox* mskDateTo;
    QRadioButton* optOtherServicesRegister;
    QFrame* frButton1;
    QPushButton* cmdCancel;
    QPushButton* cmdSearchRegister;

    // Chrome; the first open date and today.
    void Form_Load() override;

    bool cmdSearchRegister_Check();
    void cmdSearchRegister_Click();
    void cmdCancel_Click();

    static void mnuPrintOtherServicesRegister_Click();
};

void OpenOtherServiceRegister();
