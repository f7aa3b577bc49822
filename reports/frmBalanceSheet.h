#pragma once
// The window "BALANCE SHEET": the up-to-date trial balance of the
// balance-sheet summary (classes 10 to 12), the parties, cash and banks
// (14 to 19) or every class from 10 on, the complete sheet with the
// year's profit or loss. CANCEL hides the window; the close image unloads it.

#include "core/forms/TaskWindow.h"

class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

namespace BalanceSheetText {
inline const QString Caption = QStringLiteral("BALANCE SHEET");
inline const QString ShortCaption = QStringLiteral("BALANCE SHEET");
inline const QString Title = QStringLiteral("BALANCE SHEET");
} // namespace BalanceSheetText

class frmBalanceSheet : public TaskWindowOf<frmBalanceSheet> {
    Q_OBJECT
    friend TaskWindowOf<frmBalanceSheet>;
    frmBalanceSheet();

public:
    QFrame* frOuter;
    QFrame* frTitle;
    QLabel* lblTitle;
    QFrame* Frame3;
    QRadioButton* optBalanceSheetSummary;
    QRadioButton* optBalanceSheetDetail;
    QRadioButton* optCompleteBalanceSheet;
    QFrame* frButton;
    QPushButton* cmdSearch;
    QPushButton* cmdCancel;

    void Form_Load() override;
    QWidget* FirstBox() override;
    void cmdSearch_Click();
    void cmdCancel_Click();
};

// BALANCE SHEET: the window, shown modeless and brought to the front.
void OpenBalanceSheet();
