#pragma once
// A window opens a window of another subsystem by the main window's item name
// ("mnuPPartyInfo"), as its shortcut labels do: the item runs only when the
// user may reach it, and no subsystem links a subsystem above it. The main
// window installs the runner; with none installed nothing runs.

#include <QString>

#include <functional>

using ItemRunner = std::function<void(const QString& itemName)>;

// Installs the runner (an empty one removes it).
void SetItemRunner(ItemRunner runner);

// Runs the item through the installed runner.
void RunItem(const QString& itemName);
