#pragma once
// The window "SUBSIDIARY LEDGER" (YEAR REPORT): a range of account codes and
// two dates, the dates proposed from the day after the closing date to
// today. Its report button checks the two dates and announces that the
// subsidiary ledger is complete; it prints nothing, and no menu item opens
// the window. CANCEL hides it (the values stay), the close image unloads it.

#include "core/forms/TaskWindow.h"

class MaskBox;
class QFrame;
class QLabel;
class QPushButton;

namespace SubsidiaryLedgerText {
inline const QString Caption = QStringLiteral("SUBSIDIARY LEDGER");
inline const QString ShortCaption = QStringLiteral("LEDGER");
inline const QString Title = QStringLiteral("YEAR REPORT");
inline const QString Completed = QStringLiteral("Subsidiary Ledger completed");
} // namespace SubsidiaryLedgerText

class frmSubsidiaryLedger : public TaskWindowOf<frmSubsidiaryLedger> {
    Q_OBJECT
    friend TaskWindowOf<frmSubsidiaryLedger>;
    frmSubsidiaryLedger();

public:
    QFrame* FrameEndYear;
    QFrame* frYear;
    QLabel* lblEndYear;
    QFrame* frInputs;
    MaskBox* mskCodeFrom;
    MaskBox* mskCodeTo;
    MaskBox* mskDateFromYear;
    MaskBox* mskDateToYear;
    QFrame* frEndYear;
    QPushButton* cmdEndYearSubsidiaryLedgerReport;
    QPushButton* cmdCancel;

    // Proposes the day after the closing date and today; without a closing
    // date says so and leaves the dates empty.
    void Form_Load() override;
    QWidget* FirstBox() override;

    // The two date checks, DATE TO only once DATE FROM passed; run when the
    // report button is activated, before its Click.
    bool cmdEndYearSubsidiaryLedgerReport_Check();
    void cmdEndYearSubsidiaryLedgerReport_Click();
    void cmdCancel_Click();
};
