/*
 * A single window for adding care-of names with their designations. Each edit of the name box
 * refills the grid with the names that contain the typed text. SAVE first runs cmdSave_Check,
 * which refuses with a message and focuses the box at fault; cmdSave_Click then adds the row
 * stamped with the current user's name, reloads the grid and clears both boxes. DbError from any
 * database call is caught and shown as a critical message. The window is reached through its
 * instance(), and CANCEL only hides it.
 */
#include "accounts/frmCareOf.h"

#include "accounts/CareOf.h"
#include "core/forms/Chrome.h"
#include "core/forms/DataGrid.h"
#include "core/forms/Events.h"
#include "core/forms/Fields.h"
#include "core/forms/FormKit.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace frmCareOfLocal {

// Sizes and places in twips, as the window is designed.
constexpr int OuterWidth = 5100;
constexpr int OuterHeight = 6300;
constexpr int InnerLeft = 120;
constexpr int InnerWidth = OuterWidth - 2 * InnerLeft;
constexpr int ButtonWidth = 1350;
constexpr int ButtonHeight = 495;
constexpr int ButtonFrameHeight = 780;
constexpr int ButtonGap = 120;

} // namespace frmCareOfLocal

frmCareOf::frmCareOf()
{
    using namespace frmCareOfLocal;
    setObjectName(QStringLiteral("frmCareOf"));
    setWindowTitle(QStringLiteral("CARE OF"));
    ShortCaption = QStringLiteral("CARE OF");

    frOuterCareOf = MakeFrame(this, QStringLiteral("frOuterCareOf"));
    Twips::setGeometry(frOuterCareOf, 0, 0, OuterWidth, OuterHeight);

    frCareOf = MakeFrame(frOuterCareOf, QStringLiteral("frCareOf"));
    Twips::setGeometry(frCareOf, InnerLeft, 120, InnerWidth, 810);
    lblCareOf = new QLabel(QStringLiteral("CARE OF"), frCareOf);
    lblCareOf->setObjectName(QStringLiteral("lblCareOf"));
    lblCareOf->setAlignment(Qt::AlignCenter);
    QFont title = lblCareOf->font();
    title.setBold(true);
    title.setPointSize(title.pointSize() + 4);
    lblCareOf->setFont(title);

    // The field captions stand left-aligned in this window.
    lblName = MakeFieldLabel(frOuterCareOf, QStringLiteral("NAME:"));
    lblName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Twips::setGeometry(lblName, 240, 1110, 1500, 315);
    txtName = new QLineEdit(frOuterCareOf);
    txtName->setObjectName(QStringLiteral("txtName"));
    // Typing in both the name and the designation is limited to 15 characters.
    Events::of(txtName)->MaxLength = 15;
    Twips::setGeometry(txtName, 1860, 1080, 3000, 345);

    lblDesignation = MakeFieldLabel(frOuterCareOf, QStringLiteral("DESIGNATION:"));
    lblDesignation->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Twips::setGeometry(lblDesignation, 240, 1560, 1600, 315);
    txtDesignation = new QLineEdit(frOuterCareOf);
    txtDesignation->setObjectName(QStringLiteral("txtDesignation"));
    Events::of(txtDesignation)->MaxLength = 15;
    Twips::setGeometry(txtDesignation, 1860, 1530, 3000, 345);

    dgCareOf = new DataGrid(frOuterCareOf);
    dgCareOf->setObjectName(QStringLiteral("dgCareOf"));
    Twips::setGeometry(dgCareOf, InnerLeft, 2040, InnerWidth, 3270);

    frButtons = MakeFrame(frOuterCareOf, QStringLiteral("frButtons"));
    Twips::setGeometry(frButtons, InnerLeft, OuterHeight - ButtonFrameHeight - 120, InnerWidth, ButtonFrameHeight);
    cmdSave = MakePictureButton(frButtons, QStringLiteral("cmdSave"), QStringLiteral("SAVE"));
    cmdCancel = MakePictureButton(frButtons, QStringLiteral("cmdCancel"), QStringLiteral("CANCEL"));
    // Both buttons share one size and are centred vertically at (780 - 495) / 2 = 142; their x is
    // set later by CentreButtons in Form_Load.
    Twips::setGeometry(cmdSave, 0, (ButtonFrameHeight - ButtonHeight) / 2, ButtonWidth, ButtonHeight);
    Twips::setGeometry(cmdCancel, 0, (ButtonFrameHeight - ButtonHeight) / 2, ButtonWidth, ButtonHeight);

    setTabOrder(txtName, txtDesignation);
    setTabOrder(txtDesignation, cmdSave);
    setTabOrder(cmdSave, cmdCancel);
    // The grid's view comes last in the tab order, after both buttons.
    setTabOrder(cmdCancel, dgCareOf->view());

    Bind::freeText(txtName);
    Bind::freeText(txtDesignation);
    // Every edit reruns the look-up, including the clear in cmdSave_Click.
    Events::of(txtName)->Change = [this] { txtName_Change(); };
    Events* save = Events::of(cmdSave);
    save->Check = [this] { return cmdSave_Check(); };
    save->Click = [this] { cmdSave_Click(); };
    Events::of(cmdCancel)->Click = [this] { cmdCancel_Click(); };
}

void frmCareOf::Form_Load()
{
    CenterFrame(this, frOuterCareOf);
    SetTitleLabel(lblCareOf, frCareOf);
    // SAVE and CANCEL side by side, centred as a pair in their frame.
    CentreButtons(frButtons, cmdSave, cmdCancel, frmCareOfLocal::ButtonGap);
    txtName->setFocus();
}

void frmCareOf::showRows(const Rows& rows)
{
    dgCareOf->bindRows(rows);
    // The columns are set after the rows are bound, so every refresh gets the same headers and
    // widths.
    dgCareOf->setColumns({{QStringLiteral("NAME"), 2050}, {QStringLiteral("DESIGNATION"), 2100}});
}

void frmCareOf::txtName_Change()
{
    try {
        showRows(CareOfContaining(txtName->text()));
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
}

bool frmCareOf::cmdSave_Check()
{
    // On a database failure the check returns false, so no save follows.
    CareOfCheck check;
    try {
        check = CheckNewCareOf(txtName->text(), txtDesignation->text());
    } catch (const DbError& e) {
        MsgCritical(e.message());
        return false;
    }
    if (check == CareOfCheck::Ok)
        return true;
    MsgCritical(CareOfCheckMessage(check));
    // Only a missing designation sends the focus to the designation box; every other refusal sends
    // it to the name.
    if (check == CareOfCheck::DesignationMissing)
        txtDesignation->setFocus();
    else
        txtName->setFocus();
    return false;
}

void frmCareOf::cmdSave_Click()
{
    try {
        AddCareOf(txtName->text(), txtDesignation->text(), rt().CurrentUserName);
    } catch (const DbError& e) {
        // Another workstation may have added the same name since the check.
        bool taken = false;
        // If this recheck also fails, taken stays false and the first error's message is shown.
        try {
            taken = CareOfExists(txtName->text());
        } catch (const DbError&) {
        }
        MsgCritical(taken ? CareOfText::Duplicate : e.message());
        txtName->setFocus();
        return;
    }
    MsgInformation(CareOfText::Created);
    // The add has already succeeded, so a failed reload only shows the error and the boxes are
    // still cleared.
    try {
        showRows(AllCareOf());
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
    txtName->clear();          // lists every name again
    txtDesignation->clear();
    txtName->setFocus();
}

void frmCareOf::cmdCancel_Click()
{
    Hide();
}

void frmCareOf::mnuUEnterCareOf_Click()
{
    // Shows the one instance the class hands out; OpenCareOf below is the entry point from outside
    // the class.
    frmCareOf::instance()->Show();
}

void OpenCareOf()
{
    frmCareOf::mnuUEnterCareOf_Click();
}
