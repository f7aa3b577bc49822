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
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

// The design, in twips: the title across the window, then the fields above
// the buttons on the left and the grid on the right.
constexpr int OuterWidth = 11280;
constexpr int LeftWidth = 5100;
constexpr int TitleHeight = 1200;
constexpr int FieldsTop = RegisterWindow::Margin + TitleHeight + 120;
constexpr int RowStep = 350;
constexpr int BoxHeight = 315;
constexpr int Rows = 14;
constexpr int FieldsHeight = 160 + Rows * RowStep + 60;
constexpr int ButtonsTop = FieldsTop + FieldsHeight + 120;
constexpr int OuterHeight = ButtonsTop + RegisterWindow::ButtonFrameHeight + RegisterWindow::Margin;
constexpr int GridLeft = RegisterWindow::Margin + LeftWidth + 120;
constexpr int GridWidth = OuterWidth - GridLeft - RegisterWindow::Margin;
constexpr int WideBox = LeftWidth - RegisterWindow::BoxLeft - 150;
constexpr int DateBox = 1300;

int rowTop(int row)
{
    return 160 + row * RowStep;
}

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

    frOuter = MakeFrame(this, QStringLiteral("frOuter"));
    Twips::setGeometry(frOuter, 0, 0, OuterWidth, OuterHeight);
    frTitle = MakeFrame(frOuter, QStringLiteral("frTitle"));
    Twips::setGeometry(frTitle, Margin, Margin, OuterWidth - 2 * Margin, TitleHeight);
    lblTitle = MakeTitle(frTitle, QStringLiteral("lblTitle"), VehicleText::EnterTitle);
    // Both images live on the title frame, in its lower corners.
    imgMinimize->setParent(frTitle);
    imgCancel->setParent(frTitle);
    imgMinimize->show();
    imgCancel->show();

    Frame4 = MakeFrame(frOuter, QStringLiteral("Frame4"));
    Twips::setGeometry(Frame4, Margin, FieldsTop, LeftWidth, FieldsHeight);
    buildRecordNo(rowTop(0), BoxHeight);

    auto combo = [this](const char* name, const QString& caption, int row, bool editable) {
        fieldLabel(caption, rowTop(row), BoxHeight);
        QComboBox* c = MakeCombo(Frame4, QString::fromLatin1(name), editable);
        Twips::setGeometry(c, BoxLeft, rowTop(row), WideBox, BoxHeight);
        return c;
    };
    auto date = [this](const char* name, const QString& caption, int row) {
        fieldLabel(caption, rowTop(row), BoxHeight);
        MaskBox* m = MakeMask(Frame4, QString::fromLatin1(name), MaskBox::DateMask);
        Twips::setGeometry(m, BoxLeft, rowTop(row), DateBox, BoxHeight);
        return m;
    };
    auto number = [this](const char* name, const QString& caption, int row) {
        fieldLabel(caption, rowTop(row), BoxHeight);
        auto* box = new QLineEdit(Frame4);
        box->setObjectName(QString::fromLatin1(name));
        box->setText(QStringLiteral("0"));
        Twips::setGeometry(box, BoxLeft, rowTop(row), WideBox, BoxHeight);
        return box;
    };
    cmbVehicleNo = combo("cmbVehicleNo", QStringLiteral("VEHICLE #:"), 1, true);
    mskVehicleCode = MakeMask(Frame4, QStringLiteral("mskVehicleCode"), MaskBox::CodeMask);
    mskVehicleCode->hide();
    cmbModel = combo("cmbModel", QStringLiteral("MODEL:"), 2, true);
    cmbType = combo("cmbType", QStringLiteral("TYPE:"), 3, true);
    cmbCompany = combo("cmbCompany", QStringLiteral("COMPANY:"), 4, true);
    mskPurchaseDate = date("mskPurchaseDate", QStringLiteral("PURCHASE DATE:"), 5);
    txtPrice = number("txtPrice", QStringLiteral("PRICE:"), 6);
    txtSeats = number("txtSeats", QStringLiteral("SEATS:"), 7);
    mskLicense = date("mskLicense", QStringLiteral("LICENSE:"), 8);
    mskInsurance = date("mskInsurance", QStringLiteral("INSURANCE:"), 9);
    mskInspection = date("mskInspection", QStringLiteral("INSPECTION:"), 10);
    mskTransport = date("mskTransport", QStringLiteral("TRANSPORT:"), 11);
    fieldLabel(QStringLiteral("REMARKS:"), rowTop(12), BoxHeight);
    txtRemarks = new QLineEdit(Frame4);
    txtRemarks->setObjectName(QStringLiteral("txtRemarks"));
    Twips::setGeometry(txtRemarks, BoxLeft, rowTop(12), WideBox, BoxHeight);
    cmbCareOf = combo("cmbCareOf", QStringLiteral("CARE OF:"), 13, false);

    buildButtons(frOuter, Margin, ButtonsTop, LeftWidth);
    buildGrid(frOuter, GridLeft, FieldsTop, GridWidth, OuterHeight - FieldsTop - Margin);

    QWidget* order[] = {txtRecordNo, cmbVehicleNo, cmbModel, cmbType, cmbCompany, mskPurchaseDate, txtPrice,
                        txtSeats, mskLicense, mskInsurance, mskInspection, mskTransport, txtRemarks, cmbCareOf,
                        cmdSave, cmdModify, cmdDelete, cmdCancel, dg->view()};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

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
    Events::of(cmbCareOf)->KeyDown = [this](int, int shift) { FocusIfShift(txtRemarks, shift); };
}

void frmVehicle::ApplyLayout()
{
    SetFormLayoutPlain(this);
}

void frmVehicle::Form_Load()
{
    CenterFrame(this, frOuter);
    SetTitleLabelWithIcons(lblTitle, frTitle, imgMinimize, imgCancel);
    imgMinimize->raise();
    imgCancel->raise();
    placeButtons();
    try {
        ShowNextRecordNo();
        FillPartyNamesBetween(cmbVehicleNo, VehiclesFrom, VehiclesTo);
        LoadVehicleTypes();
        LoadVehicleModels();
        LoadVehicleCompanies();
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
    LoadVehicleGrid();
}

void frmVehicle::LoadVehicleGrid()
{
    dg->bindRows(VehicleGridRows(cmbType->currentText()));
    const auto centred = Qt::AlignCenter;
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
    GetPartyCode(cmbVehicleNo, mskVehicleCode);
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
    txtPrice->setText(QStringLiteral("0"));
    cmbVehicleNo->setFocus();
}

void OpenVehicle(EntryMode mode)
{
    frmVehicle::instance()->OpenIn(mode);
}
