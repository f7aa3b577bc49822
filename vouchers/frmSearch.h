#pragma once
// The window "SEARCH COMMAND": postings whose narration (BY NAME) or amount
// (BY AMOUNT) contains the text typed, listed by voucher date. The search
// runs when SEARCH receives the focus or is pressed, once for each. Nothing
// is written. The close image unloads the window.

#include "core/forms/TaskWindow.h"

class DataGrid;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace SearchText {
inline const QString Caption = QStringLiteral("SEARCH COMMAND");
} // namespace SearchText

class frmSearch : public TaskWindowOf<frmSearch> {
    Q_OBJECT
    friend TaskWindowOf<frmSearch>;
    frmSearch();

public:
    QFrame* frOuterSearch;
    QFrame* frSearch;
    QLabel* lblSearch;
    QLineEdit* txtSearch;
    QRadioButton* optSearchByName;
    QRadioButton* optSearchByAmount;
    QFrame* frButton;
    QPushButton* cmdSearch;
    DataGrid* dgSearch;

    void Form_Load() override;

    // The search: when SEARCH receives the focus from the keyboard, and
    // when it is pressed (a mouse press that gives it the focus searches
    // once, on the click).
    void cmdSearch_GotFocus();
    void cmdSearch_Click();
    void Search();
};

// SEARCH COMMAND: shows the window modeless and brings it to the front.
void OpenSearch();
