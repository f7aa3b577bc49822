/*
 * The alert window lays out its rows and supplies the hooks of RegisterWindowOf<Alert>, which is
 * given the added and deleted messages, the three titles and an AlertStore. showRecord puts a
 * picked alert into the boxes. checkEntry and recordFromBoxes turn the boxes back into an Alert.
 * refreshAfterWrite and resetAfterWrite reload the lists and clear the boxes after a write. The
 * grid is keyed on the status box's text, so it is reloaded at load and each time that box is
 * left.
 */
#include "services/frmAlert.h"

#include "core/data/Clock.h"
#include "core/forms/DataGrid.h"
#include "core/forms/DateChecks.h"
#include "core/forms/Events.h"
#include "core/forms/Fields.h"
#include "core/forms/LookupBoxes.h"
#include "core/forms/MaskBox.h"
#include "core/forms/Seams.h"

#include <QComboBox>
#include <QLineEdit>

frmAlert::frmAlert()
    : RegisterWindowOf(this,
                       {AlertText::Added, AlertText::Deleted, AlertWindowText::EnterTitle,
                        AlertWindowText::ModifyTitle, AlertWindowText::DeleteTitle},
                       AlertStore())
{
    setObjectName(QStringLiteral("frmAlert"));
    setWindowTitle(AlertWindowText::Caption);
    ShortCaption = AlertWindowText::Caption;

    // Seven rows starting at 180 in steps of 420; the boxes below take rows 1 to 6.
    buildFrames({.titleHeight = 780, .firstRow = 180, .rowStep = 420, .boxHeight = 345, .rows = 7,
                 .titleAcross = false},
                AlertWindowText::EnterTitle);
    cmbStatus = comboRow("cmbStatus", QStringLiteral("STATUS:"), 1, false, DateBox + 400);
    cmbSubject = comboRow("cmbSubject", QStringLiteral("SUBJECT:"), 2, true);
    mskAlertDate = dateRow("mskAlertDate", QStringLiteral("ALERT DATE:"), 3);
    mskEventDate = dateRow("mskEventDate", QStringLiteral("EVENT DATE:"), 4);
    txtAmount = numberRow("txtAmount", QStringLiteral("AMOUNT:"), 5);
    txtRemarks = textRow("txtRemarks", QStringLiteral("REMARKS:"), 6);
    // The tab order follows the rows from top to bottom.
    tabThrough({cmbStatus, cmbSubject, mskAlertDate, mskEventDate, txtAmount, txtRemarks});

    // The alert date box serves as the register's record date.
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
    loadFrames();
    ShowDate(Clock::today(), mskAlertDate);
    // The status must be filled and set to PROCESS before LoadAlertGrid, which reads the status
    // box's text.
    FillList(cmbStatus, {AlertText::Process, AlertText::Complete});
    SetComboText(cmbStatus, AlertText::Process);
    // A DbError from any of the three loads shows its message, and the loads after it are skipped.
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
    // The shared leave handling runs first, then the grid is read again for the status now shown.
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
    // Column 4 is AMOUNT, counting RECORD as 0.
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
    // The event date goes in as raw mask text, not through ShowDate, because it is stored as
    // typed.
    mskEventDate->setMaskText(a.eventDate);
    txtAmount->setText(wholeText(a.amount));
    txtRemarks->setText(a.remarks);
    SetComboText(cmbStatus, a.status);
}

bool frmAlert::checkEntry()
{
    if (!CheckDate(mskAlertDate))
        return false;
    // n receives the parsed amount, which is not used here; only the range check against
    // LargestWholeAmount matters.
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
    // For example, "12" becomes Money::fromUnits(12). An amount that WholeNumberOf refuses becomes
    // Money::fromRaw(-1), not 0.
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
    // The amount goes back to "0" rather than empty. Status and dates are kept for the next alert.
    txtAmount->setText(QStringLiteral("0"));
    txtRemarks->clear();
    cmbSubject->setFocus();
}

void OpenAlert(EntryMode mode)
{
    // Every mode opens the same single window instance.
    frmAlert::instance()->OpenIn(mode);
}
