#pragma once
// The closing-date window, reached only once the user has identified again.
// In closing-date mode (CLOSING DATE) its OK stores the date typed as the
// closing date; in end-year mode (END YEAR PROCESSING) the same box is the
// end-of-year date, PROCESS folds the ledger up to it into opening rows and
// REMOVE deletes the data after the date in the second box. The
// configuration frame shows and stores the configuration row in both modes.
// CANCEL hides the window (it keeps its values); the close image unloads it.

#include "core/forms/TaskWindow.h"

#include <QDate>

class MaskBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace ClosingDateCaptions {
inline const QString ClosingTitle = QStringLiteral("CLOSING DATE");
inline const QString ClosingLabel = QStringLiteral("CLOSING DATE:");
inline const QString EndYearTitle = QStringLiteral("END YEAR PROCESS:");
inline const QString EndYearLabel = QStringLiteral("END YEAR PROCESS <=:");
inline const QString EndYearCaption = QStringLiteral("END YEAR PROCESSING");
} // namespace ClosingDateCaptions

class frmClosingDate : public TaskWindowOf<frmClosingDate> {
    Q_OBJECT
    friend TaskWindowOf<frmClosingDate>;
    frmClosingDate();

public:
    QFrame* frOuterClosingDate;
    QFrame* frClosingDate;
    QLabel* lblClosingDate;
    QLabel* lblDate;
    MaskBox* mskDate;
    QLabel* lblRemoveData;
    MaskBox* mskRemoveData;
    QLabel* lblSrNo;
    QProgressBar* pgbEndYear;
    QFrame* frButton;
    QPushButton* cmdClosingOkay;
    QPushButton* cmdEndYearProcessing;
    QPushButton* cmdRemoveData;
    QPushButton* cmdClosingCancel;

    QFrame* frConfig;
    QLabel* lblConfig;
    QComboBox* cmbValueInPoints;
    QLineEdit* txtDecimalPointsYes;
    QLineEdit* txtDecimalPointsNo;
    QLineEdit* txtChild;
    QComboBox* cmbLogoSetting;
    QLineEdit* txtLogoWidth;
    QLineEdit* txtLogoHeight;
    QLineEdit* txtLogoTop;
    MaskBox* mskLockEntry;
    QPushButton* cmdConfig;

    void Form_Load() override;

    bool cmdClosingOkay_Check();
    void cmdClosingOkay_Click();
    void cmdConfig_Click();
    bool cmdEndYearProcessing_Check();
    void cmdEndYearProcessing_Click();
    bool cmdRemoveData_Check();
    void cmdRemoveData_Click();
    void cmdClosingCancel_Click();
    void txtChild_LostFocus();

    // Centres the buttons the mode shows in their frame.
    void ArrangeButtons();

private:
    // Runs the progress bar over a run's stages.
    void showStage(int done, int stages);
};

// The two modes as the identification window prepares them: the buttons and
// captions of the mode, the stored closing date in the date box (empty when
// none is stored), the window shown and in front. The second box keeps
// what it holds.
void ShowClosingDateMode(const QDate& closingDate);
void ShowEndYearMode(const QDate& closingDate);
