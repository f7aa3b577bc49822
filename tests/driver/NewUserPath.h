#pragma once
// What the new user enters on the path korvant-newuser-driver walks and
// tst_newuser checks: two accounts with their opening balances, a journal
// voucher between them and a cash paid voucher to the supplier, then the
// supplier's ledger saved as PDF. Amounts are typed as a user types them.

#include <QString>

namespace NewUserPath {

struct Account {
    QString code, name, address, phone, balance, side;
};

inline const Account Customer{QStringLiteral("17-10-001"), QStringLiteral("SKYLINE TOURS"),
                              QStringLiteral("12 MARKET ROAD"), QStringLiteral("042-1111111"),
                              QStringLiteral("1500"), QStringLiteral("DR")};
inline const Account Supplier{QStringLiteral("14-10-001"), QStringLiteral("HARBOUR HOTELS"),
                              QStringLiteral("3 QUAY STREET"), QStringLiteral("042-2222222"),
                              QStringLiteral("2000"), QStringLiteral("CR")};

// The journal voucher: the customer debited, the supplier credited.
inline const QString JournalAmount = QStringLiteral("750");
inline const QString JournalDesc = QStringLiteral("HOTEL BOOKING RECHARGED");
// The cash paid voucher: the supplier paid in cash.
inline const QString CashPaidAmount = QStringLiteral("400");
inline const QString CashPaidDesc = QStringLiteral("PAID AGAINST BOOKING");

} // namespace NewUserPath
