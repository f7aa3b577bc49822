#include "services/frmAlert.h"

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

// The design, in twips: the title, fields and buttons on the left, the
// grid on the right.
constexpr int OuterWidth = 11280;
constexpr int LeftWidth = 5100;
constexpr int TitleHeight = 780;
constexpr int FieldsTop = RegisterWindow::Margin + TitleHeight + 120;
constexpr int RowStep = 420;
constexpr int BoxHeight = 345;
constexpr int Rows = 7;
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

} // namespace

frmAlert::frmAlert()
    : RegisterWindowOf(this,
                       {AlertText::Added, AlertText::Deleted, AlertWindowText::EnterTitle,
                        AlertWindowText::ModifyTitle, AlertWindowText::DeleteTitle},
                       AlertStore())
{
    setObjectName(QStringLiteral("frmAlert"));
    setWindowTitle(AlertWindowText::Caption);
    ShortCaption = AlertWindowText::Caption;

    frOuter = MakeFrame(this, QStringLiteral("frOuter"));
    Twips::setGeometry(frOuter, 0, 0, OuterWidth, OuterHeight);
    frTitle = MakeFrame(frOuter, QStringLiteral("frTitle"));
    Twips::setGeometry(frTitle, Margin, Margin, LeftWidth, TitleHeight);
    lblTitle = MakeTitle(frTitle, QStringLiteral("lblTitle"), AlertWindowText::EnterTitle);

    Frame4 = MakeFrame(frOuter, QStringLiteral("Frame4"));
    Twips::setGeometry(Frame4, Margin, FieldsTop, LeftWidth, FieldsHeight);
    buildRecordNo(rowTop(0), BoxHeight);

    fieldLabel(QStringLiteral("STATUS:"), rowTop(1), BoxHeight);
    cmbStatus = MakeCombo(Frame4, QStringLiteral("cmbStatus"), false);
    Twips::setGeometry(cmbStatus, BoxLeft, rowTop(1), DateBox + 400, BoxHeight);
    fieldLabel(QStringLiteral("SUBJECT:"), rowTop(2), BoxHeight);
    cmbSubject = MakeCombo(Frame4, QStringLiteral("cmbSubject"), true);
    Twips::setGeometry(cmbSubject, BoxLeft, rowTop(2), WideBox, BoxHeight);
    fieldLabel(QStringLiteral("ALERT DATE:"), rowTop(3), BoxHeight);
    mskAlertDate = MakeMask(Frame4, QStringLiteral("mskAlertDate"), MaskBox::DateMask);
    Twips::setGeometry(mskAlertDate, BoxLeft, rowTop(3), DateBox, BoxHeight);
    fieldLabel(QStringLiteral("EVENT DATE:"), rowTop(4), BoxHeight);
    mskEventDate = MakeMask(Frame4, QStringLiteral("mskEventDate"), MaskBox::DateMask);
    Twips::setGeometry(mskEventDate, BoxLeft, rowTop(4), DateBox, BoxHeight);
    fieldLabel(QStringLiteral("AMOUNT:"), rowTop(5), BoxHeight);
    txtAmount = new QLineEdit(Frame4);
    txtAmount->setObjectName(QStringLiteral("txtAmount"));
    txtAmount->setText(QStringLiteral("0"));
    Twips::setGeometry(txtAmount, BoxLeft, rowTop(5), WideBox, BoxHeight);
    fieldLabel(QStringLiteral("REMARKS:"), rowTop(6), BoxHeight);
    txtRemarks = new QLineEdit(Frame4);
    txtRemarks->setObjectName(QStringLiteral("txtRemarks"));
    Twips::setGeometry(txtRemarks, BoxLeft, rowTop(6), WideBox, BoxHeight);

    buildButtons(frOuter, Margin, ButtonsTop, LeftWidth);
    buildGrid(frOuter, GridLeft, Margin, GridWidth, OuterHeight - 2 * Margin);

    QWidget* order[] = {txtRecordNo, cmbStatus, cmbSubject, mskAlertDate, mskEventDate, txtAmount, txtRemarks,
                        cmdSave, cmdModify, cmdDelete, cmdCancel, dg->view()};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    imgCancel->raise();
    imgMinimize->raise();

    recordDate = mskAlertDate;
    bindRegister();
    Bind::combo(cmbStatus, false);
    Events::of(cmbStatus)->LostFocus = [this] { cmbStatus_LostFocus(); };
    Bind::combo(cmbSubject, true);
    Bind::mask(mskAlertDate);
    Bind::mask(mskEventDate);
    bindDigits(txtAmount);
    bindRemarks(txtRemarks);
}

void frmAlert::Form_Load()
{
    CenterFrame(this, frOuter);
    SetTitleLabel(lblTitle, frTitle);
    placeButtons();
    ShowDate(QDate::currentDate(), mskAlertDate);
    FillList(cmbStatus, {AlertText::Process, AlertText::Complete});
    SetComboText(cmbStatus, AlertText::Process);
    try {
        ShowNextRecordNo();
        LoadAlertGrid();
        LoadAlertSubjects();
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
}

void frmAlert::cmbStatus_LostFocus()
{
    FieldLostFocus(cmbStatus);
    LoadAlertGrid();
}

void frmAlert::LoadAlertGrid()
{
    dg->bindRows(AlertGridRows(cmbStatus->currentText()));
    dg->setColumns({{QStringLiteral("RECORD"), 0},
                    {QStringLiteral("SUBJECT"), 2000},
                    {QStringLiteral("ALERT"), 1200, Qt::AlignLeft | Qt::AlignVCenter, true},
                    {QStringLiteral("EVENT"), 1200},
                    {QStringLiteral("AMOUNT"), 800, Qt::AlignCenter, false, true},
                    {QStringLiteral("REMARKS"), 2000}});
    fitFigures({4});
}

void frmAlert::LoadAlertSubjects()
{
    FillList(cmbSubject, AlertSubjects());
}

void frmAlert::showRecord(const Alert& a)
{
    SetComboText(cmbSubject, a.subject);
    ShowDate(a.alertDate, mskAlertDate);
    mskEventDate->setMaskText(a.eventDate);
    txtAmount->setText(wholeText(a.amount));
    txtRemarks->setText(a.remarks);
    SetComboText(cmbStatus, a.status);
}

bool frmAlert::checkEntry()
{
    if (!CheckDate(mskAlertDate))
        return false;
    qint64 n = 0;
    return checkWhole(txtAmount, QStringLiteral("Amount"), RegisterLimits::LargestWholeAmount, n);
}

Alert frmAlert::recordFromBoxes() const
{
    Alert a;
    a.subject = cmbSubject->currentText();
    a.alertDate = DateOf(mskAlertDate);
    a.eventDate = mskEventDate->Text();
    const std::optional<qint64> amount = WholeNumberOf(txtAmount->text(), RegisterLimits::LargestWholeAmount);
    a.amount = amount ? Money::fromUnits(*amount) : Money::fromRaw(-1);
    a.remarks = txtRemarks->text();
    a.status = cmbStatus->currentText();
    return a;
}

void frmAlert::refreshAfterWrite()
{
    LoadAlertGrid();
    LoadAlertSubjects();
}

void frmAlert::resetAfterWrite()
{
    emptyCombo(cmbSubject);
    txtAmount->setText(QStringLiteral("0"));
    txtRemarks->clear();
    cmbSubject->setFocus();
}

void OpenAlert(EntryMode mode)
{
    frmAlert::instance()->OpenIn(mode);
}
