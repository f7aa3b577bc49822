/*
 * Runs the hotel register window on RegisterWindowOf<HotelRecord>, which is given the window's
 * five titles and messages and a HotelStore. The constructor lays out eleven entry rows plus a
 * hidden code box, then binds their keys and focus events. Form_Load fills the fixed location list
 * and today's date, then reads the next record number and the name, type and care-of lists from
 * the database. Leaving the name box copies its account's code into the hidden box; leaving the
 * location box reloads the grid for that location. The overrides let the base fill the boxes from
 * a record, check them, build a record from them, and refresh or reset the window after a write.
 */
#include "services/frmHotel.h"

#include "core/data/Clock.h"
#include "core/forms/DataGrid.h"
#include "core/forms/DateChecks.h"
#include "core/forms/Events.h"
#include "core/forms/Fields.h"
#include "core/forms/FormKit.h"
#include "core/forms/LookupBoxes.h"
#include "core/forms/MaskBox.h"
#include "core/forms/Seams.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// The bounds of the account codes whose names fill the hotel name list.
const QString HotelsFrom = QStringLiteral("14-00-000");
const QString HotelsTo = QStringLiteral("14-99-999");

} // namespace

// The register base gets its added and deleted messages, the three mode titles and the hotel
// store.
frmHotel::frmHotel()
    : RegisterWindowOf(this,
                       {RegisterText::HotelAdded, RegisterText::HotelDeleted, HotelText::EnterTitle,
                        HotelText::ModifyTitle, HotelText::DeleteTitle},
                       HotelStore())
{
    setObjectName(QStringLiteral("frmHotel"));
    setWindowTitle(HotelText::Caption);
    ShortCaption = HotelText::Caption;

    buildFrames({.titleHeight = 780, .firstRow = 180, .rowStep = 390, .boxHeight = 330, .rows = 12,
                 .titleAcross = false},
                HotelText::EnterTitle);
    cmbHotelName = comboRow("cmbHotelName", QStringLiteral("HOTEL NAME:"), 1, true);
    // The hotel's account code is held here but never shown. It is left out of the tab order and
    // filled only by GetPartyCode or showRecord.
    mskHotelCode = MakeMask(Frame4, QStringLiteral("mskHotelCode"), MaskBox::CodeMask);
    mskHotelCode->hide();
    mskDate = dateRow("mskDate", QStringLiteral("DATE:"), 2);
    cmbLocation = comboRow("cmbLocation", QStringLiteral("LOCATION:"), 3, true);
    cmbHotelType = comboRow("cmbHotelType", QStringLiteral("HOTEL TYPE:"), 4, true);
    txtRooms = numberRow("txtRooms", QStringLiteral("ROOMS:"), 5);
    txtBeds = numberRow("txtBeds", QStringLiteral("BEDS:"), 6);
    mskStartDate = dateRow("mskStartDate", QStringLiteral("START DATE:"), 7);
    mskEndDate = dateRow("mskEndDate", QStringLiteral("END DATE:"), 8);
    txtRent = numberRow("txtRent", QStringLiteral("RENT AMOUNT:"), 9);
    txtRemarks = textRow("txtRemarks", QStringLiteral("REMARKS:"), 10);
    cmbCareOf = comboRow("cmbCareOf", QStringLiteral("CARE OF:"), 11, false);
    tabThrough({cmbHotelName, mskDate, cmbLocation, cmbHotelType, txtRooms, txtBeds, mskStartDate, mskEndDate,
                txtRent, txtRemarks, cmbCareOf});

    // The register base is given the DATE box as the record's date box.
    recordDate = mskDate;
    bindRegister();
    // The name list takes true here, like the type list, where the location and care-of lists pass
    // false.
    Bind::combo(cmbHotelName, true);
    Events::of(cmbHotelName)->LostFocus = [this] { cmbHotelName_LostFocus(); };
    for (MaskBox* m : {mskDate, mskStartDate, mskEndDate})
        Bind::mask(m);
    // What is typed as a location is kept as typed: no key filter.
    Bind::combo(cmbLocation, false);
    Events::of(cmbLocation)->LostFocus = [this] { cmbLocation_LostFocus(); };
    Bind::combo(cmbHotelType, true);
    for (QLineEdit* box : {txtRooms, txtBeds, txtRent})
        bindDigits(box);
    bindRemarks(txtRemarks);
    Bind::combo(cmbCareOf, false);
    // A key pressed with Shift in the last box sends the focus back to REMARKS.
    Events::of(cmbCareOf)->KeyDown = [this](int, int shift) { FocusIfShift(txtRemarks, shift); };
}

void frmHotel::Form_Load()
{
    loadFrames();
    FillList(cmbLocation, {RegisterText::Makkah, RegisterText::Madinah});
    ShowDate(Clock::today(), mskDate);
    // A DbError from any of these four calls skips the calls after it. If ShowNextRecordNo fails,
    // the name, type and care-of lists stay unfilled.
    try {
        ShowNextRecordNo();
        FillPartyNamesBetween(cmbHotelName, HotelsFrom, HotelsTo);
        LoadHotelTypes();
        FillCareOfNames(cmbCareOf);
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
    // The grid stays empty until a location is left.
}

void frmHotel::cmbHotelName_LostFocus()
{
    FieldLostFocus(cmbHotelName);
    // The code follows the name shown when the box is left. A name that matches no account leaves
    // whatever GetPartyCode puts there.
    GetPartyCode(cmbHotelName, mskHotelCode);
}

void frmHotel::cmbLocation_LostFocus()
{
    FieldLostFocus(cmbLocation);
    LoadHotelGrid();
}

void frmHotel::LoadHotelGrid()
{
    // The rows come from the location box's current text, so a location not in the list is queried
    // as typed.
    dg->bindRows(HotelGridRows(cmbLocation->currentText()));
    const auto centred = Qt::AlignCenter;
    // RECORD has width 0, so it stays in each row but is not seen.
    dg->setColumns({{QStringLiteral("RECORD"), 0},
                    {QStringLiteral("HOTEL NAME"), 2000},
                    {QStringLiteral("TYPE"), 1200},
                    {QStringLiteral("ROOMS"), 800, centred},
                    {QStringLiteral("BEDS"), 800, centred},
                    {QStringLiteral("START"), 1200},
                    {QStringLiteral("END"), 1200},
                    {QStringLiteral("RENT"), 1000, centred, false, true}});
    // These are the zero-based indexes of ROOMS, BEDS and RENT: RECORD is 0, HOTEL NAME 1, TYPE 2,
    // ROOMS 3, BEDS 4, START 5, END 6, RENT 7.
    fitFigures({3, 4, 7});
}

void frmHotel::LoadHotelTypes()
{
    // This is also called after each write, so a type typed for a new record shows in the list.
    FillList(cmbHotelType, HotelTypes());
}

void frmHotel::showRecord(const HotelRecord& h)
{
    SetComboText(cmbHotelName, h.hotelName);
    mskHotelCode->setMaskText(h.hotelCode);
    ShowDate(h.date, mskDate);
    SetComboText(cmbLocation, h.location);
    SetComboText(cmbHotelType, h.hotelType);
    txtRooms->setText(QString::number(h.rooms));
    txtBeds->setText(QString::number(h.beds));
    // The start and end dates go into their masks as stored text, not through ShowDate.
    mskStartDate->setMaskText(h.startDate);
    mskEndDate->setMaskText(h.endDate);
    txtRent->setText(wholeText(h.rent));
    txtRemarks->setText(h.remarks);
    SetComboText(cmbCareOf, h.careOf);
}

bool frmHotel::checkEntry()
{
    if (!CheckPartyName(cmbHotelName))
        return false;
    // The code stored is the named account's, whether or not the name box
    // was left since it was typed.
    GetPartyCode(cmbHotelName, mskHotelCode);
    // The checks stop at the first failure: name, then date, then rooms, beds and rent.
    if (!CheckDate(mskDate))
        return false;
    // n only receives each parsed value and is then dropped; recordFromBoxes parses the texts
    // again.
    qint64 n = 0;
    return checkWhole(txtRooms, QStringLiteral("Rooms"), RegisterLimits::LargestCount, n)
        && checkWhole(txtBeds, QStringLiteral("Beds"), RegisterLimits::LargestCount, n)
        && checkWhole(txtRent, QStringLiteral("Rent amount"), RegisterLimits::LargestWholeAmount, n);
}

HotelRecord frmHotel::recordFromBoxes() const
{
    HotelRecord h;
    h.hotelName = cmbHotelName->currentText();
    h.hotelCode = mskHotelCode->Text();
    h.date = DateOf(mskDate);
    h.location = cmbLocation->currentText();
    h.hotelType = cmbHotelType->currentText();
    // -1 marks a text that WholeNumberOf does not accept within the limit.
    h.rooms = WholeNumberOf(txtRooms->text(), RegisterLimits::LargestCount).value_or(-1);
    h.beds = WholeNumberOf(txtBeds->text(), RegisterLimits::LargestCount).value_or(-1);
    h.startDate = mskStartDate->Text();
    h.endDate = mskEndDate->Text();
    const std::optional<qint64> rent = WholeNumberOf(txtRent->text(), RegisterLimits::LargestWholeAmount);
    // A rent that does not parse is stored as the raw money value -1, not as -1 units.
    h.rent = rent ? Money::fromUnits(*rent) : Money::fromRaw(-1);
    h.remarks = txtRemarks->text();
    h.careOf = cmbCareOf->currentText();
    return h;
}

void frmHotel::refreshAfterWrite()
{
    // The grid is reloaded for the location still shown, and the type list is reloaded to pick up
    // any new type.
    LoadHotelGrid();
    LoadHotelTypes();
}

void frmHotel::resetAfterWrite()
{
    // Only the per-hotel boxes are reset. The date, location, start and end dates and care-of are
    // kept for the next entry.
    emptyCombo(cmbHotelName);
    emptyCombo(cmbHotelType);
    txtRemarks->clear();
    for (QLineEdit* box : {txtRooms, txtBeds, txtRent})
        box->setText(QStringLiteral("0"));
    cmbHotelName->setFocus();
}

void OpenHotel(EntryMode mode)
{
    // Each mode opens the same single window instance.
    frmHotel::instance()->OpenIn(mode);
}
