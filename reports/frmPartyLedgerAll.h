#pragma once
// The window "ALL PARTY LEDGER": the ledger of every account of a range of
// codes between two dates, in one report. When the print button is
// activated the codes are checked (CheckCodeRange), then the dates; its
// Click tests the codes again with texts of its own, writes the dates and
// the codes as typed into the parameter row and opens the report, whose
// pages are laid out as they are shown. Nothing is preset; CANCEL and the
// close image unload the window.

#include "core/forms/TaskWindow.h"

class MaskBox;
class QFrame;
class QLabel;
class QPushButton;

namespace PartyLedgerAllText {
inline const QString Caption = QStringLiteral("ALL PARTY LEDGER");
inline const QString Title = QStringLiteral("PARTY LEDGER");
inline const QString StartingMissing = QStringLiteral("Starting code is missing, please enter starting code");
inline const QString EndingMissing = QStringLiteral("Ending code is missing, please enter ending code");
} // namespace PartyLedgerAllText

class frmPartyLedgerAll : public TaskWindowOf<frmPartyLedgerAll> {
    Q_OBJECT
    friend TaskWindowOf<frmPartyLedgerAll>;
    frmPartyLedgerAll();

public:
    QFrame* frOuter;
    QFrame* frTitle;
    QLabel* lblTitle;
    QFrame* Frame1;
    MaskBox* mskCodeFrom;
    MaskBox* mskCodeTo;
    MaskBox* mskDateFrom;
    MaskBox* mskDateTo;
    QFrame* frButton;
    QPushButton* cmdPartyLedgerAll;
    QPushButton* cmdCancel;

    static inline bool CodesEntered = false;

    void Form_Load() override;
    QWidget* FirstBox() override;
    void CheckCodeRange();
    bool cmdPartyLedgerAll_Check();
    void cmdPartyLedgerAll_Click();
    void cmdCancel_Click();
};

// ALL PARTY LEDGER: the window as it is, shown modeless and brought to the front.
void OpenPartyLedgerAll();
