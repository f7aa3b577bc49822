// The two filter windows of the hotel and vehicle reports: twins with the
// same chrome, boxes in rows, SEARCH and CANCEL.

#include "core/data/Clock.h"
#include "core/forms/Chrome.h"
#include "core/forms/DateChecks.h"
#include "core/forms/Events.h"
#include "core/forms/Fields.h"
#include "core/forms/FormKit.h"
#include "core/forms/LookupBoxes.h"
#include "core/forms/MaskBox.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "core/viewer/ShowReport.h"
#include "services/Registers.h"
#include "services/ServiceReports.h"
#include "services/frmHotelReport.h"
#include "services/frmVehicleReport.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace frmRegisterReportsLocal {

// The design, in twips.
constexpr int OuterWidth = 6600;
constexpr int Margin = 120;
// InnerWidth = 6600 - 2 * 120 = 6360, the width of the title and button frames.
constexpr int InnerWidth = OuterWidth - 2 * Margin;
constexpr int TitleHeight = 780;
// FirstRowTop = 120 + 780 + 360 = 1260.
constexpr int FirstRowTop = Margin + TitleHeight + 360;
constexpr int RowStep = 480;
constexpr int BoxHeight = 345;
constexpr int LabelLeft = 300;
constexpr int BoxLeft = 2220;
constexpr int BoxWidth = 3900;
constexpr int DateWidth = 1350;
constexpr int ButtonFrameHeight = 780;
constexpr int ButtonWidth = 1350;
constexpr int ButtonHeight = 495;
// Both windows place their boxes in rows 0 to 3, which fits Rows = 4.
constexpr int Rows = 4;
// ButtonFrameTop = 1260 + 4 * 480 + 120 = 3300 and OuterHeight = 3300 + 780 + 120 = 4200.
constexpr int ButtonFrameTop = FirstRowTop + Rows * RowStep + 120;
constexpr int OuterHeight = ButtonFrameTop + ButtonFrameHeight + Margin;

int rowTop(int row)
{
    return FirstRowTop + row * RowStep;
}

// The chrome both windows share: outer frame, title, button frame with
// SEARCH and CANCEL.
struct WindowChrome {
    QFrame* outer;
    QFrame* title;
    QLabel* label;
    QFrame* buttons;
    QPushButton* search;
    QPushButton* cancel;
};

// Both windows get widgets with the same object names, and each window copies the returned
// pointers into its own members.
WindowChrome buildChrome(QWidget* window, const QString& title)
{
    WindowChrome c;
    c.outer = MakeFrame(window, QStringLiteral("frOuter"));
    Twips::setGeometry(c.outer, 0, 0, OuterWidth, OuterHeight);
    c.title = MakeFrame(c.outer, QStringLiteral("frTitle"));
    Twips::setGeometry(c.title, Margin, Margin, InnerWidth, TitleHeight);
    c.label = MakeTitle(c.title, QStringLiteral("lblTitle"), title);
    c.buttons = MakeFrame(c.outer, QStringLiteral("frButton"));
    Twips::setGeometry(c.buttons, Margin, ButtonFrameTop, InnerWidth, ButtonFrameHeight);
    c.search = MakePictureButton(c.buttons, QStringLiteral("cmdSearch"), QStringLiteral("SEARCH"));
    c.cancel = MakePictureButton(c.buttons, QStringLiteral("cmdCancel"), QStringLiteral("CANCEL"));
    // Both buttons get the same place here; CentreButtons in Form_Load spreads them across the
    // frame.
    for (QPushButton* b : {c.search, c.cancel})
        Twips::setGeometry(b, 0, (ButtonFrameHeight - ButtonHeight) / 2, ButtonWidth, ButtonHeight);
    return c;
}

void rowLabel(QWidget* parent, const QString& text, int row)
{
    QLabel* l = MakeFieldLabel(parent, text);
    // The label is 2220 - 60 - 300 = 1860 twips wide, leaving a 60-twip gap before the box.
    Twips::setGeometry(l, LabelLeft, rowTop(row), BoxLeft - 60 - LabelLeft, BoxHeight);
}

QComboBox* rowCombo(QWidget* parent, const QString& caption, const QString& name, int row, bool editable)
{
    rowLabel(parent, caption, row);
    QComboBox* c = MakeCombo(parent, name, editable);
    Twips::setGeometry(c, BoxLeft, rowTop(row), BoxWidth, BoxHeight);
    // A pick-only list is empty until an item is picked.
    if (!editable)
        c->setCurrentIndex(-1);
    return c;
}

MaskBox* rowDate(QWidget* parent, const QString& caption, const QString& name, int row)
{
    rowLabel(parent, caption, row);
    MaskBox* m = MakeMask(parent, name, MaskBox::DateMask);
    Twips::setGeometry(m, BoxLeft, rowTop(row), DateWidth, BoxHeight);
    return m;
}

// Fills a pick-only list, leaving it without a choice.
void fillPickList(QComboBox* box, const QStringList& items)
{
    // clear() first so a reload does not pile items onto the old ones. Adding items to an empty
    // pick-only QComboBox selects the first one, so the index is then reset to -1 to leave the box
    // blank.
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(-1);
}

} // namespace frmRegisterReportsLocal

frmHotelReport::frmHotelReport()
{
    using namespace frmRegisterReportsLocal;
    setObjectName(QStringLiteral("frmHotelReport"));
    setWindowTitle(HotelReportText::Caption);
    ShortCaption = HotelReportText::Caption;
    // The chrome is built by the shared helper, and its pointers are copied into this window's
    // members.
    const WindowChrome c = buildChrome(this, HotelReportText::Caption);
    frOuter = c.outer;
    frTitle = c.title;
    lblTitle = c.label;
    frButton = c.buttons;
    cmdSearch = c.search;
    cmdCancel = c.cancel;

    // The hotel box is editable, so a name can be typed; LOCATION is pick-only and starts blank.
    cmbHotelName = rowCombo(frOuter, QStringLiteral("HOTEL NAME:"), QStringLiteral("cmbHotelName"), 0, true);
    mskDateFrom = rowDate(frOuter, QStringLiteral("DATE FROM:"), QStringLiteral("mskDateFrom"), 1);
    mskDateTo = rowDate(frOuter, QStringLiteral("DATE TO:"), QStringLiteral("mskDateTo"), 2);
    cmbLocation = rowCombo(frOuter, QStringLiteral("LOCATION:"), QStringLiteral("cmbLocation"), 3, false);

    QWidget* order[] = {cmbHotelName, mskDateFrom, mskDateTo, cmbLocation, cmdSearch, cmdCancel};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    imgCancel->raise();
    imgMinimize->raise();

    // Every character typed in the hotel box is taken as typed.
    Bind::combo(cmbHotelName, false);
    Bind::combo(cmbLocation, false);
    Bind::mask(mskDateFrom);
    Bind::mask(mskDateTo);
    Events* ev = Events::of(cmdSearch);
    ev->Check = [this] { return cmdSearch_Check(); };
    ev->Click = [this] { cmdSearch_Click(); };
    Events::of(cmdCancel)->Click = [this] { cmdCancel_Click(); };
}

void frmHotelReport::Form_Load()
{
    CenterFrame(this, frOuter);
    SetTitleLabel(lblTitle, frTitle);
    CentreButtons(frButton, cmdSearch, cmdCancel);
    // The period starts out running from ShowFirstOpenDate's date to today.
    ShowFirstOpenDate(mskDateFrom);
    ShowDate(Clock::today(), mskDateTo);
    // The location list holds only the two RegisterText names.
    frmRegisterReportsLocal::fillPickList(cmbLocation, {RegisterText::Makkah, RegisterText::Madinah});
    try {
        // The box is cleared so each load refills it from scratch.
        cmbHotelName->clear();
        // The hotel names come from the party names whose codes fall between the two bounds.
        FillPartyNamesBetween(cmbHotelName, QStringLiteral("14-00-000"), QStringLiteral("14-99-999"));
        // The edit text is blanked so the box starts empty rather than showing a name.
        cmbHotelName->setEditText(QString());
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
}

QWidget* frmHotelReport::FirstBox()
{
    return cmbHotelName;
}

bool frmHotelReport::cmdSearch_Check()
{
    // Both dates must pass in order; the first failure stops the SEARCH.
    return CheckDate(mskDateFrom) && CheckDate(mskDateTo);
}

void frmHotelReport::cmdSearch_Click()
{
    cmdSearch->setEnabled(false);
    // The parsed dates go into the run state, while the raw mask texts are passed to the report as
    // well.
    rt().ReportStartDate = DateOf(mskDateFrom);
    rt().ReportEndDate = DateOf(mskDateTo);
    // An untouched hotel or location box passes an empty text.
    ShowReport(HotelReportLaunch(rt().ReportStartDate, rt().ReportEndDate, mskDateFrom->Text(), mskDateTo->Text(),
                                 cmbHotelName->currentText(), cmbLocation->currentText()));
    cmdSearch->setEnabled(true);
    cmbHotelName->setFocus();
}

void frmHotelReport::cmdCancel_Click()
{
    // The window is only hidden, so its boxes keep their values when it is shown again.
    Hide();
}

void frmHotelReport::mnuViewHotelReports_Click()
{
    // The shared instance is shown.
    instance()->Show();
}

void OpenHotelReport()
{
    frmHotelReport::mnuViewHotelReports_Click();
}

frmVehicleReport::frmVehicleReport()
{
    using namespace frmRegisterReportsLocal;
    setObjectName(QStringLiteral("frmVehicleReport"));
    setWindowTitle(VehicleReportText::Caption);
    ShortCaption = VehicleReportText::Caption;
    const WindowChrome c = buildChrome(this, VehicleReportText::Caption);
    frOuter = c.outer;
    frTitle = c.title;
    lblTitle = c.label;
    frButton = c.buttons;
    cmdSearch = c.search;
    cmdCancel = c.cancel;

    cmbVehicleNo = rowCombo(frOuter, QStringLiteral("VEHICLE NO:"), QStringLiteral("cmbVehicleNo"), 0, true);
    cmbModel = rowCombo(frOuter, QStringLiteral("MODEL:"), QStringLiteral("cmbModel"), 1, false);
    cmbType = rowCombo(frOuter, QStringLiteral("TYPE:"), QStringLiteral("cmbType"), 2, false);
    cmbCompany = rowCombo(frOuter, QStringLiteral("COMPANY:"), QStringLiteral("cmbCompany"), 3, false);

    QWidget* order[] = {cmbVehicleNo, cmbModel, cmbType, cmbCompany, cmdSearch, cmdCancel};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    imgCancel->raise();
    imgMinimize->raise();

    // Every vehicle filter is bound the same way.
    for (QComboBox* box : {cmbVehicleNo, cmbModel, cmbType, cmbCompany})
        Bind::combo(box, false);
    // Vehicle SEARCH has no Check; it runs with whatever the boxes hold.
    Events::of(cmdSearch)->Click = [this] { cmdSearch_Click(); };
    Events::of(cmdCancel)->Click = [this] { cmdCancel_Click(); };
}

void frmVehicleReport::Form_Load()
{
    CenterFrame(this, frOuter);
    SetTitleLabel(lblTitle, frTitle);
    CentreButtons(frButton, cmdSearch, cmdCancel);
    try {
        cmbVehicleNo->clear();
        // The vehicle numbers are the party names whose codes fall between these two bounds.
        FillPartyNamesBetween(cmbVehicleNo, QStringLiteral("21-11-000"), QStringLiteral("21-11-999"));
        cmbVehicleNo->setEditText(QString());
        // Types, models and companies all go through fillPickList, so each starts without a
        // choice.
        LoadVehicleTypes();
        LoadVehicleModels();
        LoadVehicleCompanies();
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
}

QWidget* frmVehicleReport::FirstBox()
{
    return cmbVehicleNo;
}

void frmVehicleReport::LoadVehicleTypes()
{
    frmRegisterReportsLocal::fillPickList(cmbType, VehicleTypes());
}

void frmVehicleReport::LoadVehicleModels()
{
    frmRegisterReportsLocal::fillPickList(cmbModel, VehicleModels());
}

void frmVehicleReport::LoadVehicleCompanies()
{
    frmRegisterReportsLocal::fillPickList(cmbCompany, VehicleCompanies());
}

void frmVehicleReport::cmdSearch_Click()
{
    cmdSearch->setEnabled(false);
    // All four texts are passed as they stand, blanks included.
    ShowReport(VehicleReportLaunch(cmbVehicleNo->currentText(), cmbModel->currentText(), cmbType->currentText(),
                                   cmbCompany->currentText()));
    cmdSearch->setEnabled(true);
    // After SEARCH the focus returns to the vehicle box for the next search.
    cmbVehicleNo->setFocus();
}

void frmVehicleReport::cmdCancel_Click()
{
    Hide();
}

void frmVehicleReport::mnuViewVehicleReport_Click()
{
    instance()->Show();
}

void OpenVehicleReport()
{
    frmVehicleReport::mnuViewVehicleReport_Click();
}
