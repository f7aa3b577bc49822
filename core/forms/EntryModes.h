#pragma once
// The windows that serve the enter, modify and delete items of a menu (stock
// receipts and issues, hotel and vehicle records, alerts) are prepared by
// their items in one way: the title label's caption, then the buttons SAVE,
// MODIFY and DELETE, which stand at one place, made visible or hidden in
// that order so that exactly the one of the task shows, then the window
// shown modeless and brought to the front. Nothing else of the window is
// touched: boxes, lists, grids and the window's own variables keep what
// they hold, so a window hidden in one task opens in another as it was left.

#include <QString>

class QAbstractButton;
class QLabel;
class TaskWindow;

enum class EntryMode { Enter, Modify, Delete };

struct EntryButtons {
    QAbstractButton* save;
    QAbstractButton* modify;
    QAbstractButton* remove;
};

void OpenInMode(TaskWindow* window, QLabel* title, const QString& caption, const EntryButtons& buttons,
                EntryMode mode);
