#include "core/data/Users.h"

#include "core/data/DbConnection.h"
#include "core/data/Passwords.h"

namespace Users {

NewName newUserName(const QString& typed)
{
    NewName n;
    const QString trimmed = typed.trimmed();
    if (trimmed.isEmpty()) {
        n.fault = NameFault::Missing;
        return n;
    }
    // Counted in characters, as the box counts them: a letter outside the
    // basic plane is one.
    const QList<uint> codes = trimmed.toUcs4();
    for (const uint c : codes) {
        if (!isNameCharacter(c)) {
            n.fault = NameFault::Character;
            return n;
        }
    }
    if (codes.size() > NewNameMaxLength) {
        n.fault = NameFault::TooLong;
        return n;
    }
    n.name = trimmed;
    for (QChar& c : n.name)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return n;
}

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
