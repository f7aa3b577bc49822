#include "services/frmHotel.h"

#include "core/forms/Chrome.h"
#include "core/forms/DataGrid.h"
#include "core/forms/DateChecks.h"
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

// The design, in twips: the title, fields and buttons one above the other
// on the left, the grid on the right.
constexpr int OuterWidth = 11280;
constexpr int LeftWidth = 5100;
constexpr int TitleHeight = 780;
constexpr int FieldsTop = RegisterWindow::Margin + TitleHeight + 120;
constexpr int RowStep = 390;
constexpr int BoxHeight = 330;
constexpr int Rows = 12;
constexpr int FieldsHeight = 180 + Rows * RowStep + 60;
constexpr int ButtonsTop = FieldsTop + FieldsHeight + 120;
constexpr int OuterHeight = ButtonsTop + RegisterWindow::ButtonFrameHeight + RegisterWindow::Margin;
constexpr int GridLeft = RegisterWindow::Margin + LeftWidth + 120;
constexpr int GridWidth = OuterWidth - GridLeft - RegisterWindow::Margin;
constexpr int WideBox = LeftWidth - RegisterWindow::BoxLeft - 150;
constexpr int DateBox = 1300;

int rowTop(int row)
{
    return 180 + row * RowStep;
}

const QString HotelsFrom = QStringLiteral("14-00-000");
const QString HotelsTo = QStringLiteral("14-99-999");

} // namespace

frmHotel::frmHotel()
    : RegisterWindowOf(this,
                       {RegisterText::HotelAdded, RegisterText::HotelDeleted, HotelText::EnterTitle,
                        HotelText::ModifyTitle, HotelText::DeleteTitle},
                       HotelStore())
{
    setObjectName(QStringLiteral("frmHotel"));
    setWindowTitle(HotelText::Caption);
    ShortCaption = HotelText::Caption;

    frOuter = MakeFrame(this, QStringLiteral("frOuter"));
    Twips::setGeometry(frOuter, 0, 0, OuterWidth, OuterHeight);
    frTitle = MakeFrame(frOuter, QStringLiteral("frTitle"));
    Twips::setGeometry(frTitle, Margin, Margin, LeftWidth, TitleHeight);
    lblTitle = MakeTitle(frTitle, QStringLiteral("lblTitle"), HotelText::EnterTitle);

    Frame4 = MakeFrame(frOuter, QStringLiteral("Frame4"));
    Twips::setGeometry(Frame4, Margin, FieldsTop, LeftWidth, FieldsHeight);
    buildRecordNo(rowTop(0), BoxHeight);

    fieldLabel(QStringLiteral("HOTEL NAME:"), rowTop(1), BoxHeight);
    cmbHotelName = MakeCombo(Frame4, QStringLiteral("cmbHotelName"), true);
    Twips::setGeometry(cmbHotelName, BoxLeft, rowTop(1), WideBox, BoxHeight);
    mskHotelCode = MakeMask(Frame4, QStringLiteral("mskHotelCode"), MaskBox::CodeMask);
    mskHotelCode->hide();

    fieldLabel(QStringLiteral("DATE:"), rowTop(2), BoxHeight);
    mskDate = MakeMask(Frame4, QStringLiteral("mskDate"), MaskBox::DateMask);
    Twips::setGeometry(mskDate, BoxLeft, rowTop(2), DateBox, BoxHeight);

    fieldLabel(QStringLiteral("LOCATION:"), rowTop(3), BoxHeight);
    cmbLocation = MakeCombo(Frame4, QStringLiteral("cmbLocation"), true);
    Twips::setGeometry(cmbLocation, BoxLeft, rowTop(3), WideBox, BoxHeight);

    fieldLabel(QStringLiteral("HOTEL TYPE:"), rowTop(4), BoxHeight);
    cmbHotelType = MakeCombo(Frame4, QStringLiteral("cmbHotelType"), true);
    Twips::setGeometry(cmbHotelType, BoxLeft, rowTop(4), WideBox, BoxHeight);

    auto number = [this](const char* name, const QString& caption, int row) {
        fieldLabel(caption, rowTop(row), BoxHeight);
        auto* box = new QLineEdit(Frame4);
        box->setObjectName(QString::fromLatin1(name));
        box->setText(QStringLiteral("0"));
        Twips::setGeometry(box, BoxLeft, rowTop(row), WideBox, BoxHeight);
        return box;
    };
    txtRooms = number("txtRooms", QStringLiteral("ROOMS:"), 5);
    txtBeds = number("txtBeds", QStringLiteral("BEDS:"), 6);

    fieldLabel(QStringLiteral("START DATE:"), rowTop(7), BoxHeight);
    mskStartDate = MakeMask(Frame4, QStringLiteral("mskStartDate"), MaskBox::DateMask);
    Twips::setGeometry(mskStartDate, BoxLeft, rowTop(7), DateBox, BoxHeight);
    fieldLabel(QStringLiteral("END DATE:"), rowTop(8), BoxHeight);
    mskEndDate = MakeMask(Frame4, QStringLiteral("mskEndDate"), MaskBox::DateMask);
    Twips::setGeometry(mskEndDate, BoxLeft, rowTop(8), DateBox, BoxHeight);

    txtRent = number("txtRent", QStringLiteral("RENT AMOUNT:"), 9);

    fieldLabel(QStringLiteral("REMARKS:"), rowTop(10), BoxHeight);
    txtRemarks = new QLineEdit(Frame4);
    txtRemarks->setObjectName(QStringLiteral("txtRemarks"));
    Twips::setGeometry(txtRemarks, BoxLeft, rowTop(10), WideBox, BoxHeight);

    fieldLabel(QStringLiteral("CARE OF:"), rowTop(11), BoxHeight);
    cmbCareOf = MakeCombo(Frame4, QStringLiteral("cmbCareOf"), false);
    Twips::setGeometry(cmbCareOf, BoxLeft, rowTop(11), WideBox, BoxHeight);

    buildButtons(frOuter, Margin, ButtonsTop, LeftWidth);
    buildGrid(frOuter, GridLeft, Margin, GridWidth, OuterHeight - 2 * Margin);

    QWidget* order[] = {txtRecordNo, cmbHotelName, mskDate, cmbLocation, cmbHotelType, txtRooms, txtBeds,
                        mskStartDate, mskEndDate, txtRent, txtRemarks, cmbCareOf, cmdSave, cmdModify,
                        cmdDelete, cmdCancel, dg->view()};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    imgCancel->raise();
    imgMinimize->raise();

    recordDate = mskDate;
    bindRegister();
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
    Events::of(cmbCareOf)->KeyDown = [this](int, int shift) { FocusIfShift(txtRemarks, shift); };
}

void frmHotel::Form_Load()
{
    CenterFrame(this, frOuter);
    SetTitleLabel(lblTitle, frTitle);
    placeButtons();
    FillList(cmbLocation, {RegisterText::Makkah, RegisterText::Madinah});
    ShowDate(QDate::currentDate(), mskDate);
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
    GetPartyCode(cmbHotelName, mskHotelCode);
}

void frmHotel::cmbLocation_LostFocus()
{
    FieldLostFocus(cmbLocation);
    LoadHotelGrid();
}

void frmHotel::LoadHotelGrid()
{
    dg->bindRows(HotelGridRows(cmbLocation->currentText()));
    const auto centred = Qt::AlignCenter;
    dg->setColumns({{QStringLiteral("RECORD"), 0},
                    {QStringLiteral("HOTEL NAME"), 2000},
                    {QStringLiteral("TYPE"), 1200},
                    {QStringLiteral("ROOMS"), 800, centred},
                    {QStringLiteral("BEDS"), 800, centred},
                    {QStringLiteral("START"), 1200},
                    {QStringLiteral("END"), 1200},
                    {QStringLiteral("RENT"), 1000, centred, false, true}});
    fitFigures({3, 4, 7});
}

void frmHotel::LoadHotelTypes()
{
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
    if (!CheckDate(mskDate))
        return false;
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
    h.rooms = WholeNumberOf(txtRooms->text(), RegisterLimits::LargestCount).value_or(-1);
    h.beds = WholeNumberOf(txtBeds->text(), RegisterLimits::LargestCount).value_or(-1);
    h.startDate = mskStartDate->Text();
    h.endDate = mskEndDate->Text();
    const std::optional<qint64> rent = WholeNumberOf(txtRent->text(), RegisterLimits::LargestWholeAmount);
    h.rent = rent ? Money::fromUnits(*rent) : Money::fromRaw(-1);
    h.remarks = txtRemarks->text();
    h.careOf = cmbCareOf->currentText();
    return h;
}

void frmHotel::refreshAfterWrite()
{
    LoadHotelGrid();
    LoadHotelTypes();
}

void frmHotel::resetAfterWrite()
{
    emptyCombo(cmbHotelName);
    emptyCombo(cmbHotelType);
    txtRemarks->clear();
    for (QLineEdit* box : {txtRooms, txtBeds, txtRent})
        box->setText(QStringLiteral("0"));
    cmbHotelName->setFocus();
}

void OpenHotel(EntryMode mode)
{
    frmHotel::instance()->OpenIn(mode);
}
