#pragma once
// The user-rights window: one check box per main-window menu item that a
// user may be refused (admin/MenuItems.h), named as the item. A checked box
// leaves the item usable; an unchecked one withholds it from the user at
// his next log-on. UPDATE stores the unchecked names as the user's rights
// list, unless the stored list changed since the boxes were loaded (then it
// shows them again as stored); CANCEL and the close image unload the window.

#include "core/forms/TaskWindow.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QTabWidget;

namespace UserRightsText {
inline const QString Caption = QStringLiteral("USER RIGHTS");
inline const QString ShortCaption = QStringLiteral("USER RIGHTS");
inline const QString Title = QStringLiteral("UPDATE USER RIGHTS");
inline const QString Updated = QStringLiteral("User rights updated");
inline const QString ChangedElsewhere =
    QStringLiteral("The rights of this user have been changed on another workstation, nothing is saved. "
                   "They are shown again as stored, please make your changes again");
} // namespace UserRightsText

namespace UserRights {
// The tabs in order, each with its frames from left to right; the boxes
// and their frames are admin/MenuItems.h.
struct Tab {
    const char* caption;
    QStringList frames;
};
const QList<Tab>& Tabs();
} // namespace UserRights

class frmUserRights : public TaskWindowOf<frmUserRights> {
    Q_OBJECT
    friend TaskWindowOf<frmUserRights>;
    frmUserRights();

public:
    QFrame* frOuterClosingDate;
    QFrame* frClosingDate;
    QLabel* lblClosingDate;
    QTabWidget* tabMenu;
    QList<QCheckBox*> boxes;   // in control order
    QFrame* frButton;
    QPushButton* cmdUpdateUser;
    QPushButton* cmdCancel;

    void Form_Load() override;

    // Loads the rights of the user into the boxes and makes him the one
    // UPDATE stores them for. Throws DbError.
    void GetRules(const QString& userName);
    // The check box of a menu item, or null.
    QCheckBox* box(const QString& name) const;

    void cmdUpdateUser_Click();
    void cmdCancel_Click();

private:
    // The user whose rights the boxes show, and his list as it was read for
    // them (nothing: he had no row); UPDATE stores only over that list.
    QString shownUser_;
    std::optional<QStringList> shownList_;
};

// Shows the window with the rights of the user (his name as stored),
// modeless and in front; a database error is shown and the window stays
// closed.
void OpenUserRights(const QString& userName);
