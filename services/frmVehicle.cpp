/*
 * Runs the vehicle register window on the RegisterWindowOf base, which is given the added and
 * deleted messages, the three mode titles and the VehicleStore. Form_Load fills the lists and the
 * grid. Leaving the vehicle box resolves the party code into a hidden box, and leaving TYPE
 * reloads the grid for that type. showRecord and recordFromBoxes move a VehicleRecord between the
 * boxes and the store, checkEntry validates one, and refreshAfterWrite and resetAfterWrite reload
 * the lists and clear the boxes after a write.
 */
#include "services/frmVehicle.h"

#include "core/forms/Chrome.h"
#include "core/forms/DataGrid.h"
#include "core/forms/Events.h"
#include "core/forms/Fields.h"
#include "core/forms/FormKit.h"
#include "core/forms/LookupBoxes.h"
#include "core/forms/MaskBox.h"
#include "core/forms/Seams.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

const QString VehiclesFrom = QStringLiteral("21-11-000");
const QString VehiclesTo = QStringLiteral("21-11-999");

} // namespace

frmVehicle::frmVehicle()
    : RegisterWindowOf(this,
                       {RegisterText::VehicleAdded, RegisterText::VehicleDeleted, VehicleText::EnterTitle,
                        VehicleText::ModifyTitle, VehicleText::DeleteTitle},
                       VehicleStore())
{
    setObjectName(QStringLiteral("frmVehicle"));
    setWindowTitle(VehicleText::Caption);
    ShortCaption = VehicleText::Caption;

    buildFrames({.titleHeight = 1200, .firstRow = 160, .rowStep = 350, .boxHeight = 315, .rows = 14,
                 .titleAcross = true},
                VehicleText::EnterTitle);
    cmbVehicleNo = comboRow("cmbVehicleNo", QStringLiteral("VEHICLE #:"), 1, true);
    // The hidden box holds the code that GetPartyCode resolves from the vehicle name; it is saved
    // with the record.
    mskVehicleCode = MakeMask(Frame4, QStringLiteral("mskVehicleCode"), MaskBox::CodeMask);
    mskVehicleCode->hide();
    cmbModel = comboRow("cmbModel", QStringLiteral("MODEL:"), 2, true);
    cmbType = comboRow("cmbType", QStringLiteral("TYPE:"), 3, true);
    cmbCompany = comboRow("cmbCompany", QStringLiteral("COMPANY:"), 4, true);
    mskPurchaseDate = dateRow("mskPurchaseDate", QStringLiteral("PURCHASE DATE:"), 5);
    txtPrice = numberRow("txtPrice", QStringLiteral("PRICE:"), 6);
    txtSeats = numberRow("txtSeats", QStringLiteral("SEATS:"), 7);
    mskLicense = dateRow("mskLicense", QStringLiteral("LICENSE:"), 8);
    mskInsurance = dateRow("mskInsurance", QStringLiteral("INSURANCE:"), 9);
    mskInspection = dateRow("mskInspection", QStringLiteral("INSPECTION:"), 10);
    mskTransport = dateRow("mskTransport", QStringLiteral("TRANSPORT:"), 11);
    txtRemarks = textRow("txtRemarks", QStringLiteral("REMARKS:"), 12);
    cmbCareOf = comboRow("cmbCareOf", QStringLiteral("CARE OF:"), 13, false);
    tabThrough({cmbVehicleNo, cmbModel, cmbType, cmbCompany, mskPurchaseDate, txtPrice, txtSeats, mskLicense,
                mskInsurance, mskInspection, mskTransport, txtRemarks, cmbCareOf});

    bindRegister();
    Bind::combo(cmbVehicleNo, true);
    Events::of(cmbVehicleNo)->LostFocus = [this] { cmbVehicleNo_LostFocus(); };
    // What is typed as a model is kept as typed: no key filter.
    Bind::combo(cmbModel, false);
    Bind::combo(cmbType, true);
    Events::of(cmbType)->LostFocus = [this] { cmbType_LostFocus(); };
    Bind::combo(cmbCompany, true);
    for (MaskBox* m : {mskPurchaseDate, mskLicense, mskInsurance, mskInspection, mskTransport})
        Bind::mask(m);
    for (QLineEdit* box : {txtPrice, txtSeats})
        bindDigits(box);
    bindRemarks(txtRemarks);
    Bind::combo(cmbCareOf, false);
    // Shift with a key in CARE OF can send the focus back to REMARKS through FocusIfShift.
    Events::of(cmbCareOf)->KeyDown = [this](int, int shift) { FocusIfShift(txtRemarks, shift); };
}

void frmVehicle::ApplyLayout()
{
    SetFormLayoutPlain(this);
}

void frmVehicle::Form_Load()
{
    loadFrames();
    try {
        // A DbError at any step is shown, and the steps after it are skipped.
        ShowNextRecordNo();
        // The vehicle numbers are the party names whose codes fall between VehiclesFrom and
        // VehiclesTo.
        FillPartyNamesBetween(cmbVehicleNo, VehiclesFrom, VehiclesTo);
        LoadVehicleTypes();
        LoadVehicleModels();
        LoadVehicleCompanies();
        // The grid is loaded after the types, and it filters by whatever text the TYPE box holds.
        LoadVehicleGrid();
        FillCareOfNames(cmbCareOf);
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
}

void frmVehicle::cmbVehicleNo_LostFocus()
{
    FieldLostFocus(cmbVehicleNo);
    GetPartyCode(cmbVehicleNo, mskVehicleCode);
}

void frmVehicle::cmbType_LostFocus()
{
    FieldLostFocus(cmbType);
    // The grid is reloaded so it lists the vehicles of the type just left.
    LoadVehicleGrid();
}

void frmVehicle::LoadVehicleGrid()
{
    dg->bindRows(VehicleGridRows(cmbType->currentText()));
    const auto centred = Qt::AlignCenter;
    // A RECORD width of 0 keeps that column out of view.
    dg->setColumns({{QStringLiteral("RECORD"), 0},
                    {QStringLiteral("VEHICLE"), 1200},
                    {QStringLiteral("MODEL"), 1200, centred},
                    {QStringLiteral("TYPE"), 1200},
                    {QStringLiteral("COMPANY"), 1200},
                    {QStringLiteral("SEATS"), 800, centred},
                    {QStringLiteral("LICENSE"), 1200},
                    {QStringLiteral("INSURANCE"), 1200},
                    {QStringLiteral("INSPECTION"), 1200},
                    {QStringLiteral("TRANSPORT"), 1200}});
    // Index 5 is the SEATS column, counting from RECORD at 0.
    fitFigures({5});
}

void frmVehicle::LoadVehicleTypes()
{
    FillList(cmbType, VehicleTypes());
}

void frmVehicle::LoadVehicleModels()
{
    FillList(cmbModel, VehicleModels());
}

void frmVehicle::LoadVehicleCompanies()
{
    FillList(cmbCompany, VehicleCompanies());
}

void frmVehicle::showRecord(const VehicleRecord& v)
{
    SetComboText(cmbVehicleNo, v.vehicleNo);
    mskVehicleCode->setMaskText(v.vehicleCode);
    SetComboText(cmbModel, v.model);
    SetComboText(cmbType, v.type);
    SetComboText(cmbCompany, v.company);
    mskPurchaseDate->setMaskText(v.purchaseDate);
    txtPrice->setText(wholeText(v.price));
    txtSeats->setText(QString::number(v.seats));
    mskLicense->setMaskText(v.license);
    mskInsurance->setMaskText(v.insurance);
    mskInspection->setMaskText(v.inspection);
    mskTransport->setMaskText(v.transport);
    txtRemarks->setText(v.remarks);
    SetComboText(cmbCareOf, v.careOf);
}

bool frmVehicle::checkEntry()
{
    if (!CheckPartyName(cmbVehicleNo))
        return false;
    // The code is resolved again here, so it matches the name even if the box was never left.
    GetPartyCode(cmbVehicleNo, mskVehicleCode);
    // n only receives the parsed values; recordFromBoxes parses the boxes again.
    qint64 n = 0;
    return checkWhole(txtPrice, QStringLiteral("Price"), RegisterLimits::LargestWholeAmount, n)
        && checkWhole(txtSeats, QStringLiteral("Seats"), RegisterLimits::LargestCount, n);
}

VehicleRecord frmVehicle::recordFromBoxes() const
{
    VehicleRecord v;
    v.vehicleNo = cmbVehicleNo->currentText();
    v.vehicleCode = mskVehicleCode->Text();
    v.model = cmbModel->currentText();
    v.type = cmbType->currentText();
    v.company = cmbCompany->currentText();
    v.purchaseDate = mskPurchaseDate->Text();
    const std::optional<qint64> price = WholeNumberOf(txtPrice->text(), RegisterLimits::LargestWholeAmount);
    // A price that does not parse becomes raw -1, as a seat count that does not parse becomes -1.
    // Once checkEntry has passed, both parse.
    v.price = price ? Money::fromUnits(*price) : Money::fromRaw(-1);
    v.seats = WholeNumberOf(txtSeats->text(), RegisterLimits::LargestCount).value_or(-1);
    v.license = mskLicense->Text();
    v.insurance = mskInsurance->Text();
    v.inspection = mskInspection->Text();
    v.transport = mskTransport->Text();
    v.remarks = txtRemarks->text();
    v.careOf = cmbCareOf->currentText();
    return v;
}

void frmVehicle::refreshAfterWrite()
{
    // The lists are reloaded so that a model, type or company just written shows up.
    LoadVehicleGrid();
    LoadVehicleModels();
    LoadVehicleTypes();
    LoadVehicleCompanies();
}

void frmVehicle::resetAfterWrite()
{
    for (QComboBox* c : {cmbVehicleNo, cmbModel, cmbType, cmbCompany})
        emptyCombo(c);
    txtRemarks->clear();
    // The price goes back to "0", while the seats, the dates and CARE OF keep their values for the
    // next entry.
    txtPrice->setText(QStringLiteral("0"));
    cmbVehicleNo->setFocus();
}

void OpenVehicle(EntryMode mode)
{
    frmVehicle::instance()->OpenIn(mode);
}
