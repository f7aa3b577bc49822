#pragma once
// Run-time state shared by every window for the whole run: the logged-on
// user, the entry date, the rounding settings, the results of the shared
// checks and the few hand-overs between windows. One instance, on the one
// user-interface thread; rt() reaches it. It belongs to the windows: the
// data layer, the report engine and the rules and printouts are given what
// they need of it (a Stamp, a day, the decimals) by the window that calls them.

#include "core/data/Amounts.h"
#include "core/data/Money.h"
#include "core/data/Stamp.h"

#include <QDate>
#include <QString>

struct RunState {
    // Start-up (start-up window, ConnectDatabase)
    QString ServerAddress;
    bool ConnectOk = false;
    QString MainTitle;
    QString DatabaseName;
    float StartScreenWidth = 0;
    float StartScreenHeight = 0;

    // Log-on
    QString CurrentUserName;
    QString CurrentUserType;

    // Main-window load
    QDate TodayDate;
    QString ValueInPointsSetting = QStringLiteral("NO");
    int DecimalsYesSetting = 0;
    int DecimalsNoSetting = 2;
    QDate FirstOpenDate;
    int ReportZoom = 100;

    // Field routines
    QString SkipAmountFormat;

    // Results of the shared checks
    bool DateValid = false;
    bool ClosingDateValid = false;
    bool PartyNameValid = false;

    // Hand-overs of the entry and report windows
    QDate WorkingDate;
    QDate ReportStartDate;
    QDate ReportEndDate;
    QDate OldVoucherDate;
    QString VoucherFormMode;
    Money CashInHand;
    QString CashInHandSide;
    bool OpeningBalanceLoading = false;
    QString RightsUserName;

    // A fresh state as at program start.
    void reset() { *this = RunState(); }
};

RunState& rt();

// The logged-on user and the entry date of the run, as a window passes them
// to the rules that write.
Stamp CurrentStamp();

// The decimals amounts are rounded to under the run's rounding settings.
int AmountDecimals();
