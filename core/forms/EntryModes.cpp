/*
 * Sets the title caption, shows only the mode's one button of SAVE, MODIFY and DELETE, then shows
 * the window.
 */
#include "core/forms/EntryModes.h"

#include "core/forms/TaskWindow.h"

#include <QAbstractButton>
#include <QLabel>

void OpenInMode(TaskWindow* window, QLabel* title, const QString& caption, const EntryButtons& buttons,
                EntryMode mode)
{
    title->setText(caption);
    buttons.save->setVisible(mode == EntryMode::Enter);
    buttons.modify->setVisible(mode == EntryMode::Modify);
    buttons.remove->setVisible(mode == EntryMode::Delete);
    window->Show();
}
