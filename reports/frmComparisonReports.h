#pragma once
// The window "MONTHLY COMPARISON REPORTS": a calendar year month by month,
// per income account, per expense account, or as the three lines of
// income, expense and profit and loss. The year is checked when the
// report button is activated; CANCEL hides the window (option and year
// stay), the close image unloads it.

#include "core/forms/TaskWindow.h"
#include "reports/ComparisonReports.h"

class MaskBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

namespace ComparisonWindowText {
inline const QString Caption = QStringLiteral("MONTHLY COMPARISON REPORTS");
inline const QString ShortCaption = QStringLiteral("COMPARISON REPORT");
inline const QString Title = QStringLiteral("COMPARISON REPORT");
} // namespace ComparisonWindowText

class frmComparisonReports : public TaskWindowOf<frmComparisonReports> {
    Q_OBJECT
    friend TaskWindowOf<frmComparisonReports>;
    frmComparisonReports();

public:
    QFrame* frOuter;
    QFrame* frReport;
    QLabel* lblReport;
    QFrame* frOptions;
    QRadioButton* optMonthlyIncomReport;
    QRadioButton* optMonthlyExpenseReport;
    QRadioButton* optMonthlyProfitAndLossReport;
    QLabel* lblDate;
    MaskBox* mskDate;
    QFrame* frButton;
    QPushButton* cmdMonthlyComparisonReport;
    QPushButton* cmdCancel;

    void Form_Load() override;
    QWidget* FirstBox() override;

    // The year check: a missing digit or a year before 1800 is refused with
    // its message and the focus goes back to the box. Sets and returns
    // rt().DateValid.
    bool CheckYearDate(MaskBox* box);

    // Run when the report button is activated, before its Click; false stops it.
    bool cmdMonthlyComparisonReport_Check();
    void cmdMonthlyComparisonReport_Click();
    void cmdCancel_Click();

private:
    // Computes the chosen comparison and opens its report; a failure has
    // been shown by the launch and nothing is printed.
    void PrintMonthlyComparison(MonthlyComparison which);
    void PrintMonthlyExpenseReport() { PrintMonthlyComparison(MonthlyComparison::Expense); }
    void PrintMonthlyIncomReport() { PrintMonthlyComparison(MonthlyComparison::Incom); }
    void PrintMonthlyProfitAndLossReport() { PrintMonthlyComparison(MonthlyComparison::ProfitAndLoss); }
};

// COMPARISON REPORTS: the window, shown modeless and brought to the front.
void OpenComparisonReports();
