#pragma once
// The item master (tblItemCoding): an item's code, chosen by the user and
// never changed once stored, its name, unit and the vehicle type it fits.
// Codes and names are stored trimmed and are unique, names without regard
// to case: every stock window finds an item by its name, as the database
// compares it. Items are added and changed, never removed.
//
// Values are bound; database errors reach the caller as DbError.

#include "core/data/DbConnection.h"
#include "stock/StockRules.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace ItemText {
inline const QString Title = QStringLiteral("ITEM CODING");
inline const QString CodeMissing = QStringLiteral("Item Code is missing, Enter proper item code");
inline const QString NameMissing = QStringLiteral("Item name is missing, Blank name is not acceptable");
inline const QString CodeTaken = QStringLiteral("Item Code already exist, Duplication is not allowed");
inline const QString NameTaken = QStringLiteral("Item Name already exist, Duplication is not allowed");
inline const QString Saved = QStringLiteral("Item name has saved successfully.");
inline const QString Modified = QStringLiteral("Item name has modified successfully.");
inline const QString NothingPicked =
    QStringLiteral("No item is selected, nothing has changed. Please select the item from the list");
inline const QString Gone = QStringLiteral("This item is no longer stored, nothing has changed");
inline const QString ChangedElsewhere =
    QStringLiteral("This item has been changed on another workstation, nothing is saved. "
                   "Please select it from the list again");
} // namespace ItemText

struct Item {
    QString code;
    QString name;
    QString unitType;
    QString vehicleType;
    bool operator==(const Item&) const = default;
};

// The outcome of the checks of an item, in the order they run.
enum class ItemCheck { Ok, CodeMissing, NameMissing, CodeTaken, NameTaken };
// The message of a failed check (empty for Ok).
QString ItemCheckText(ItemCheck check);

// The checks of a new item: the code (trimmed) is empty; the name (trimmed)
// is empty; then the stored items in code order, each compared on its code
// first and then its name, both without regard to case: the first item that
// has either decides.
ItemCheck CheckNewItem(const QString& code, const QString& name, DbConnection& db = DbConnection::shared());
// The checks of a change of an item's name: empty, or another item's.
ItemCheck CheckItemChange(const QString& code, const QString& name, DbConnection& db = DbConnection::shared());

// Adds an item, code and name trimmed, unit and vehicle type as given. A
// code or name already stored is refused by the database's unique indexes
// (DbError).
void AddItem(const Item& item, DbConnection& db = DbConnection::shared());

enum class ItemWrite { Done, NothingPicked, Gone, ChangedElsewhere, NameMissing, NameTaken };
QString ItemWriteText(ItemWrite w);

// Changes the name (trimmed), unit and vehicle type of the item picked, as
// it was picked: refused without a pick, when the item is gone, when it was
// changed since, and by the checks of a change. One transaction.
ItemWrite ModifyItem(const std::optional<Item>& picked, const Item& changed,
                     DbConnection& db = DbConnection::shared());

// The item of this name (trimmed, any case), or of this code.
std::optional<Item> ItemNamed(const QString& name, DbConnection& db = DbConnection::shared());
std::optional<Item> ItemWithCode(const QString& code, DbConnection& db = DbConnection::shared());

// The greatest stored code in text order ("9" above "10"); empty when none.
QString LastItemCode(DbConnection& db = DbConnection::shared());
// The distinct units and vehicle types stored, in order.
QStringList UnitTypes(DbConnection& db = DbConnection::shared());
QStringList ItemVehicleTypes(DbConnection& db = DbConnection::shared());
// Every item name, in name order.
QStringList ItemNames(DbConnection& db = DbConnection::shared());
// The items as the item grid lists them: ItemCode, ItemName, UnitType,
// VehicleType, by code.
Rows ItemRows(DbConnection& db = DbConnection::shared());
