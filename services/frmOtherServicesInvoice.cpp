/*
 * Builds the invoice window in twips, with the boxes on the left and the grid on the right, and
 * wires its events to three actions. SEARCH checks both dates first, stores the period as
 * ReportStartDate and ReportEndDate in the run state and binds the grid to that period's rows. A
 * grid click copies the row's voucher number and date into the boxes. PRINT checks the number and
 * the invoice date, stores the date as WorkingDate and opens the report in a viewer. When SINGLE
 * INVOICE is checked the report selects by the parsed voucher number, otherwise by the typed text.
 */
#include "services/frmOtherServicesInvoice.h"

#include "core/data/Dates.h"
#include "core/forms/Chrome.h"
#include "core/forms/DataGrid.h"
#include "core/forms/DateChecks.h"
#include "core/forms/Events.h"
#include "core/forms/Fields.h"
#include "core/forms/FormKit.h"
#include "core/forms/MaskBox.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "core/viewer/ShowReport.h"
#include "services/Registers.h"
#include "services/ServiceReports.h"

#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <limits>
#include <optional>

namespace frmOtherServicesInvoiceLocal {

// The design, in twips: the boxes on the left, the list on the right.
constexpr int OuterWidth = 9600;
constexpr int Margin = 120;
constexpr int LeftWidth = 5100;
constexpr int TitleHeight = 780;
// FirstRowTop = 120 + 780 + 300 = 1200, so rows 0 to 5 start at 1200, 1650, 2100, 2550, 3000 and
// 3450.
constexpr int FirstRowTop = Margin + TitleHeight + 300;
constexpr int RowStep = 450;
constexpr int BoxHeight = 345;
constexpr int LabelLeft = 240;
constexpr int BoxLeft = 2160;
constexpr int DateWidth = 1350;
constexpr int ButtonFrameHeight = 780;
// ButtonFrameTop = 1200 + 6 * 450 + 120 = 4020, just under row 5, which ends at 3795; OuterHeight
// is then 4020 + 780 + 120 = 4920.
constexpr int ButtonFrameTop = FirstRowTop + 6 * RowStep + 120;
constexpr int OuterHeight = ButtonFrameTop + ButtonFrameHeight + Margin;
constexpr int ButtonWidth = 1350;
constexpr int ButtonHeight = 495;
// GridLeft = 120 + 5100 + 120 = 5340, so the grid is 9600 - 5340 - 120 = 4140 twips wide.
constexpr int GridLeft = Margin + LeftWidth + 120;

int rowTop(int row)
{
    return FirstRowTop + row * RowStep;
}

QLabel* rowLabel(QWidget* parent, const QString& text, int row)
{
    QLabel* l = MakeFieldLabel(parent, text);
    // The label ends 60 twips before the box: 2160 - 60 - 240 = 1860 twips wide.
    Twips::setGeometry(l, LabelLeft, rowTop(row), BoxLeft - 60 - LabelLeft, BoxHeight);
    return l;
}

MaskBox* rowDate(QWidget* parent, const QString& name, int row)
{
    MaskBox* m = MakeMask(parent, name, MaskBox::DateMask);
    Twips::setGeometry(m, BoxLeft, rowTop(row), DateWidth, BoxHeight);
    return m;
}

QRadioButton* option(QWidget* parent, const QString& name, const QString& caption, int row)
{
    auto* o = new QRadioButton(caption, parent);
    o->setObjectName(name);
    o->setStyleSheet(QStringLiteral("font-weight: bold;"));
    // The options stand where the boxes do and run to the left column's edge, 5100 - 2160 = 2940
    // twips.
    Twips::setGeometry(o, BoxLeft, rowTop(row), LeftWidth - BoxLeft, BoxHeight);
    return o;
}

} // namespace frmOtherServicesInvoiceLocal

frmOtherServicesInvoice::frmOtherServicesInvoice()
{
    using namespace frmOtherServicesInvoiceLocal;
    setObjectName(QStringLiteral("frmOtherServicesInvoice"));
    setWindowTitle(InvoiceText::Caption);
    ShortCaption = InvoiceText::Caption;

    frOuterInv = MakeFrame(this, QStringLiteral("frOuterInv"));
    Twips::setGeometry(frOuterInv, 0, 0, OuterWidth, OuterHeight);
    frInv = MakeFrame(frOuterInv, QStringLiteral("frInv"));
    Twips::setGeometry(frInv, Margin, Margin, LeftWidth, TitleHeight);
    lblInvoiceNo = MakeTitle(frInv, QStringLiteral("lblInvoiceNo"), InvoiceText::Title);

    optSingleInvoice = option(frOuterInv, QStringLiteral("optSingleInvoice"), QStringLiteral("SINGLE INVOICE"), 0);
    optMultipleInvoice =
        option(frOuterInv, QStringLiteral("optMultipleInvoice"), QStringLiteral("MULTIPLE INVOICE"), 1);
    // The group keeps the two options exclusive. SINGLE is checked from the start, so PRINT
    // selects by voucher number unless MULTIPLE is picked.
    auto* options = new QButtonGroup(this);
    options->addButton(optSingleInvoice);
    options->addButton(optMultipleInvoice);
    optSingleInvoice->setChecked(true);

    rowLabel(frOuterInv, QStringLiteral("DATE FROM:"), 2);
    mskInvoiceDateFrom = rowDate(frOuterInv, QStringLiteral("mskInvoiceDateFrom"), 2);
    rowLabel(frOuterInv, QStringLiteral("DATE TO:"), 3);
    mskInvoiceDateTo = rowDate(frOuterInv, QStringLiteral("mskInvoiceDateTo"), 3);
    lblInvoice = rowLabel(frOuterInv, InvoiceText::InvoiceLabel, 4);
    lblInvoice->setObjectName(QStringLiteral("lblInvoice"));
    txtInvoiceNo = new QLineEdit(frOuterInv);
    txtInvoiceNo->setObjectName(QStringLiteral("txtInvoiceNo"));
    Twips::setGeometry(txtInvoiceNo, BoxLeft, rowTop(4), 2400, BoxHeight);
    rowLabel(frOuterInv, QStringLiteral("INV. DATE:"), 5);
    mskDate = rowDate(frOuterInv, QStringLiteral("mskDate"), 5);

    frButton1 = MakeFrame(frOuterInv, QStringLiteral("frButton1"));
    Twips::setGeometry(frButton1, Margin, ButtonFrameTop, LeftWidth, ButtonFrameHeight);
    cmdInvoiceNo = MakePictureButton(frButton1, QStringLiteral("cmdInvoiceNo"), QStringLiteral("SEARCH"));
    cmdInvoiceGenInv = MakePictureButton(frButton1, QStringLiteral("cmdInvoiceGenInv"), QStringLiteral("PRINT"));
    for (QPushButton* b : {cmdInvoiceNo, cmdInvoiceGenInv})
        Twips::setGeometry(b, 0, (ButtonFrameHeight - ButtonHeight) / 2, ButtonWidth, ButtonHeight);

    dgDate = new DataGrid(frOuterInv);
    dgDate->setObjectName(QStringLiteral("dgDate"));
    // The grid spans the full inner height, 4920 - 240 = 4680 twips.
    Twips::setGeometry(dgDate, GridLeft, Margin, OuterWidth - GridLeft - Margin, OuterHeight - 2 * Margin);

    QWidget* order[] = {optSingleInvoice, optMultipleInvoice, mskInvoiceDateFrom, mskInvoiceDateTo, txtInvoiceNo,
                        mskDate, cmdInvoiceNo, cmdInvoiceGenInv, dgDate->view()};
    // Each widget is chained to the one before it, so Tab walks the rows, then the buttons, then
    // the grid.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    // The close and minimize images are raised after all the frames are built, so they stay above
    // them.
    imgCancel->raise();
    imgMinimize->raise();

    for (MaskBox* m : {mskInvoiceDateFrom, mskInvoiceDateTo, mskDate})
        Bind::mask(m);
    // Every character is taken as typed: no key filter.
    Events* ev = Events::of(txtInvoiceNo);
    ev->MaxLength = 10;
    ev->GotFocus = [this] { TextGotFocus(txtInvoiceNo); };
    ev->KeyPress = [](int& k) { EnterToTab(k); };
    ev->LostFocus = [this] { TextLostFocus(txtInvoiceNo); };

    ev = Events::of(cmdInvoiceNo);
    // The two date checks are attached as SEARCH's Check, ahead of its Click.
    ev->Check = [this] { return cmdInvoiceNo_Check(); };
    ev->Click = [this] { cmdInvoiceNo_Click(); };
    Events::of(cmdInvoiceGenInv)->Click = [this] { cmdInvoiceGenInv_Click(); };
    connect(dgDate->view(), &QTableView::clicked, this, [this](const QModelIndex&) {
        RunGuarded([this] { dgDate_Click(); });
    });
}

void frmOtherServicesInvoice::Form_Load()
{
    CenterFrame(this, frOuterInv);
    SetTitleLabel(lblInvoiceNo, frInv);
    CentreButtons(frButton1, cmdInvoiceNo, cmdInvoiceGenInv);
}

bool frmOtherServicesInvoice::cmdInvoiceNo_Check()
{
    return CheckDate(mskInvoiceDateFrom) && CheckDate(mskInvoiceDateTo);
}

void frmOtherServicesInvoice::cmdInvoiceNo_Click()
{
    // The button stays disabled while the rows load. A DbError is shown and swallowed, so the
    // button is enabled again either way.
    cmdInvoiceNo->setEnabled(false);
    rt().ReportStartDate = DateOf(mskInvoiceDateFrom);
    rt().ReportEndDate = DateOf(mskInvoiceDateTo);
    // The label now reads VOUCHER #, because a row click fills the box from the voucher column. It
    // is not switched back here.
    lblInvoice->setText(InvoiceText::VoucherLabel);
    try {
        dgDate->bindRows(InvoiceListRows(rt().ReportStartDate, rt().ReportEndDate));
        dgDate->setColumns({{QStringLiteral("VOUCHER #"), 1150},
                            {QStringLiteral("INVOICE #"), 1150},
                            {QStringLiteral("DATE"), 1200, Qt::AlignLeft | Qt::AlignVCenter, true}});
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
    cmdInvoiceNo->setEnabled(true);
    cmdInvoiceNo->setFocus();
}

void frmOtherServicesInvoice::dgDate_Click()
{
    const int row = dgDate->currentRow();
    // currentRow is negative when no row is selected; rows outside the bound range are ignored
    // too.
    if (row < 0 || row >= dgDate->rowCount())
        return;
    // Column 0 (VOUCHER #) and column 2 (DATE) are taken; the INVOICE # column is not copied.
    txtInvoiceNo->setText(dgDate->text(row, 0));
    mskDate->setMaskText(dgDate->text(row, 2));
}

void frmOtherServicesInvoice::cmdInvoiceGenInv_Click()
{
    const QString number = txtInvoiceNo->text();
    if (number.isEmpty()) {
        MsgCritical(InvoiceText::NumberMissing);
        txtInvoiceNo->setFocus();
        return;
    }
    // This stays empty for MULTIPLE INVOICE, which sends the selection at the report call down the
    // by-number branch.
    std::optional<qint64> voucherNo;
    if (optSingleInvoice->isChecked()) {
        // A text that yields no whole number within a tenth of the qint64 range is rejected below.
        voucherNo = WholeNumberOf(number, std::numeric_limits<qint64>::max() / 10);
        // The box is known to be non-empty, but it may hold only spaces.
        if (!voucherNo || number.trimmed().isEmpty()) {
            MsgCritical(InvoiceText::VoucherNotNumber);
            txtInvoiceNo->setFocus();
            return;
        }
    }
    if (!CheckDate(mskDate))
        return;
    cmdInvoiceGenInv->setEnabled(false);
    // WorkingDate is set before the selection is built, because the selection reads it.
    rt().WorkingDate = DateOf(mskDate);
    ShowReport(InvoiceLaunch(voucherNo ? InvoiceByVoucherSelection(rt().WorkingDate, *voucherNo)
                                       : InvoiceByNumberSelection(rt().WorkingDate, number)));
    cmdInvoiceGenInv->setEnabled(true);
    cmdInvoiceGenInv->setFocus();
}

void frmOtherServicesInvoice::mnuOtherServicesInvoice_Click()
{
    frmOtherServicesInvoice* w = instance();
    // Both buttons are made visible each time the window is opened from the menu.
    w->cmdInvoiceGenInv->setVisible(true);
    w->cmdInvoiceNo->setVisible(true);
    w->Show();
    w->mskInvoiceDateFrom->setFocus();
}

void OpenOtherServicesInvoice()
{
    frmOtherServicesInvoice::mnuOtherServicesInvoice_Click();
}
