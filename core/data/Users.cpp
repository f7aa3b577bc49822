#include "core/data/Users.h"

#include "core/data/DbConnection.h"
#include "core/data/Passwords.h"

namespace Users {

std::optional<QString> verify(const QString& userName, const QString& password)
{
    const Rows rows = DbConnection::shared().rows(
        QStringLiteral("SELECT UserName, Password, UserType FROM tblLogon WHERE UserName = ?"), {userName});
    if (rows.isEmpty()) {
        // Spend the time a real check takes, so the answer's delay does not
        // tell which names exist.
        static const QString decoy = Passwords::hash(QStringLiteral("decoy password"));
        Passwords::verify(decoy, password);
        return std::nullopt;
    }
    const QSqlRecord& user = rows.first();
    if (!Passwords::verify(user.value(1).toString(), password))
        return std::nullopt;
    return user.value(2).toString();
}

} // namespace Users
