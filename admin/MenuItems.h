#pragma once
// The main window's menu items, defined once as data: the menu bar is built
// from this list in its order, and the rights window shows one box for each
// item a user may be refused. An item's name is what a stored rights list
// holds.

#include <QList>
#include <QString>

namespace MenuItems {

struct Item {
    // 0 for a title of the menu bar; deeper items sit under the last
    // shallower one before them, and an item followed by a deeper one is a title.
    int depth;
    // As the menu shows it, "&" before the access key; "-" for a separator;
    // null for a rights box that stands for no item of the menu.
    const char* caption;
    const char* name;
    // The item's rights box: its frame (null: no box), its place in the
    // boxes' control order (from 1, the order of a stored list), and its
    // caption where it is not the menu's.
    const char* frame = nullptr;
    int box = 0;
    const char* boxCaption = nullptr;

    QString itemName() const { return QString::fromLatin1(name); }
    bool inMenu() const { return caption != nullptr; }
    bool isSeparator() const;
    bool hasBox() const { return frame != nullptr; }
};

// Every item, in menu order.
const QList<Item>& All();

// The items with a rights box, in the boxes' control order.
QList<Item> Boxes();

// The menu's caption as a box shows it: without the access-key marker and
// trailing blanks.
QString PlainCaption(const QString& menuCaption);

// What the item's rights box reads.
QString BoxCaption(const Item& item);

} // namespace MenuItems
