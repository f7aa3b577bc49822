/*
 * One window serves two modes, setting the closing date and running end-of-year work, chosen by
 * ShowClosingDateMode or ShowEndYearMode. A configuration panel is present in both modes. The
 * constructor lays out the controls in twips, sets the tab order and routes each control's
 * behaviour through Events callbacks. Form_Load centres the frame, fills the combo and loads the
 * stored configuration. The SAVE, PROCESS and REMOVE buttons each pair a Check on their date box
 * with a Click that calls ClosingDate or EndOfYear. A DbError is caught and shown in a message.
 */
#include "admin/frmClosingDate.h"

#include "admin/ClosingDate.h"
#include "admin/EndOfYear.h"
#include "core/data/Clock.h"
#include "core/forms/Chrome.h"
#include "core/forms/DateChecks.h"
#include "core/forms/Events.h"
#include "core/forms/Fields.h"
#include "core/forms/FormKit.h"
#include "core/forms/MaskBox.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace frmClosingDateLocal {

// The design, in twips: the dates on the left, the configuration on the
// right, the buttons under the dates.
constexpr int OuterWidth = 10560;
constexpr int OuterHeight = 6270;
constexpr int Margin = 120;
constexpr int TitleFrameHeight = 810;
constexpr int LeftWidth = 5040;
constexpr int DateLabelLeft = 240;
constexpr int DateLabelWidth = 2640;
constexpr int DateBoxLeft = 3000;
constexpr int DateBoxWidth = 1500;
constexpr int BoxHeight = 330;
constexpr int ButtonFrameHeight = 780;
// The button frame sits at the bottom of the outer frame: 6270 - 120 - 780 = 5370 twips from its
// top.
constexpr int ButtonFrameTop = OuterHeight - Margin - ButtonFrameHeight;
constexpr int ButtonWidth = 1500;
constexpr int ButtonHeight = 495;
constexpr int ButtonGap = 120;

// The configuration frame sits right of the 5040-twip left column: left 5280, top 1050, width 5160
// and height 5100 twips.
constexpr int ConfigLeft = Margin + LeftWidth + Margin;
constexpr int ConfigTop = Margin + TitleFrameHeight + Margin;
constexpr int ConfigWidth = OuterWidth - ConfigLeft - Margin;
constexpr int ConfigHeight = OuterHeight - ConfigTop - Margin;
constexpr int ConfigFirstRow = 900;
constexpr int ConfigRowStep = 390;
constexpr int ConfigLabelWidth = 2400;
constexpr int ConfigBoxLeft = 2640;
constexpr int ConfigBoxWidth = 2160;

QPushButton* button(QWidget* frame, const QString& name, const QString& face)
{
    QPushButton* b = MakePictureButton(frame, name, face);
    // Each button is centred vertically in its frame, at (780 - 495) / 2 = 142 twips, and starts
    // at left 0; ArrangeButtons sets the real left position later.
    Twips::setGeometry(b, 0, (ButtonFrameHeight - ButtonHeight) / 2, ButtonWidth, ButtonHeight);
    return b;
}

QLineEdit* digitsBox(QWidget* parent, const QString& name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    Events::of(box)->MaxLength = 17;
    Bind::digits(box);
    return box;
}

void bindDate(MaskBox* box)
{
    Events* ev = Events::of(box);
    ev->GotFocus = [box] { MaskGotFocus(box); };
    ev->KeyPress = [](int& k) { EnterToTab(k); };
    ev->LostFocus = [box] { FieldLostFocus(box); };
}

void bindTypedCombo(QComboBox* box)
{
    Events* ev = Events::of(box);
    ev->GotFocus = [box] { ComboGotFocus(box); };
    ev->LostFocus = [box] { FieldLostFocus(box); };
}

} // namespace frmClosingDateLocal

frmClosingDate::frmClosingDate()
{
    using namespace frmClosingDateLocal;
    setObjectName(QStringLiteral("frmClosingDate"));
    setWindowTitle(ClosingDateCaptions::ClosingTitle);
    ShortCaption = ClosingDateCaptions::ClosingTitle;

    frOuterClosingDate = MakeFrame(this, QStringLiteral("frOuterClosingDate"));
    Twips::setGeometry(frOuterClosingDate, 0, 0, OuterWidth, OuterHeight);
    frClosingDate = MakeFrame(frOuterClosingDate, QStringLiteral("frClosingDate"));
    Twips::setGeometry(frClosingDate, Margin, Margin, OuterWidth - 2 * Margin, TitleFrameHeight);
    lblClosingDate = MakeTitle(frClosingDate, QStringLiteral("lblClosingDate"), ClosingDateCaptions::ClosingTitle);

    // Builds a label and a date mask box on the same row of the outer frame. It hands the label
    // back through the pointer and returns the box.
    const auto dateRow = [this](const QString& caption, const QString& box, int top, QLabel** label) {
        *label = MakeFieldLabel(frOuterClosingDate, caption);
        Twips::setGeometry(*label, DateLabelLeft, top, DateLabelWidth, BoxHeight);
        MaskBox* m = MakeMask(frOuterClosingDate, box, MaskBox::DateMask);
        Twips::setGeometry(m, DateBoxLeft, top, DateBoxWidth, BoxHeight);
        return m;
    };
    mskDate = dateRow(ClosingDateCaptions::ClosingLabel, QStringLiteral("mskDate"), 1500, &lblDate);
    // The label's object name is set here because MakeFieldLabel takes only a frame and a caption.
    lblDate->setObjectName(QStringLiteral("lblDate"));
    mskRemoveData = dateRow(QStringLiteral("REMOVE DATA >:"), QStringLiteral("mskRemoveData"), 2040, &lblRemoveData);
    lblRemoveData->setObjectName(QStringLiteral("lblRemoveData"));

    lblSrNo = new QLabel(QStringLiteral("Sr No"), frOuterClosingDate);
    lblSrNo->setObjectName(QStringLiteral("lblSrNo"));
    lblSrNo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Twips::setGeometry(lblSrNo, DateBoxLeft, 2580, DateBoxWidth + 600, BoxHeight);
    pgbEndYear = new QProgressBar(frOuterClosingDate);
    pgbEndYear->setObjectName(QStringLiteral("pgbEndYear"));
    pgbEndYear->setTextVisible(false);
    // The progress bar spans the left column and stays hidden until a year close or a removal
    // runs.
    Twips::setGeometry(pgbEndYear, DateLabelLeft, 3240, LeftWidth - 2 * Margin, 300);
    pgbEndYear->hide();

    frButton = MakeFrame(frOuterClosingDate, QStringLiteral("frButton"));
    Twips::setGeometry(frButton, Margin, ButtonFrameTop, LeftWidth, ButtonFrameHeight);
    cmdClosingOkay = button(frButton, QStringLiteral("cmdClosingOkay"), QStringLiteral("SAVE"));
    cmdEndYearProcessing = button(frButton, QStringLiteral("cmdEndYearProcessing"), QStringLiteral("PROCESS"));
    cmdRemoveData = button(frButton, QStringLiteral("cmdRemoveData"), QStringLiteral("REMOVE"));
    cmdClosingCancel = button(frButton, QStringLiteral("cmdClosingCancel"), QStringLiteral("CANCEL"));
    // Both end-year buttons start hidden, so the layout matches closing-date mode until showMode
    // sets what is visible.
    cmdEndYearProcessing->hide();
    cmdRemoveData->hide();

    frConfig = MakeFrame(frOuterClosingDate, QStringLiteral("frConfig"));
    Twips::setGeometry(frConfig, ConfigLeft, ConfigTop, ConfigWidth, ConfigHeight);
    lblConfig = MakeTitle(frConfig, QStringLiteral("lblConfig"), QStringLiteral("CONFIGURATION"));
    int row = 0;
    // row goes up by one on each call, so rows are placed in call order. For example, the fourth
    // row, CHILD AGE, sits at 900 + 3 * 390 = 2070 twips.
    const auto configRow = [this, &row](const QString& caption, QWidget* box) {
        const int top = ConfigFirstRow + row++ * ConfigRowStep;
        Twips::setGeometry(MakeFieldLabel(frConfig, caption), 120, top, ConfigLabelWidth, BoxHeight);
        Twips::setGeometry(box, ConfigBoxLeft, top, ConfigBoxWidth, BoxHeight);
    };
    cmbValueInPoints = MakeCombo(frConfig, QStringLiteral("cmbValueInPoints"), true);
    configRow(QStringLiteral("VALUE IN POINTS:"), cmbValueInPoints);
    txtDecimalPointsYes = digitsBox(frConfig, QStringLiteral("txtDecimalPointsYes"));
    configRow(QStringLiteral("DECIMAL POINTS YES:"), txtDecimalPointsYes);
    txtDecimalPointsNo = digitsBox(frConfig, QStringLiteral("txtDecimalPointsNo"));
    configRow(QStringLiteral("DECIMAL POINTS NO:"), txtDecimalPointsNo);
    txtChild = digitsBox(frConfig, QStringLiteral("txtChild"));
    configRow(QStringLiteral("CHILD AGE:"), txtChild);
    // Boxes of a logo setting and an entry lock that nothing reads or stores.
    cmbLogoSetting = MakeCombo(frConfig, QStringLiteral("cmbLogoSetting"), true);
    configRow(QStringLiteral("LOGO SETTING:"), cmbLogoSetting);
    txtLogoWidth = digitsBox(frConfig, QStringLiteral("txtLogoWidth"));
    configRow(QStringLiteral("LOGO WIDTH:"), txtLogoWidth);
    txtLogoHeight = digitsBox(frConfig, QStringLiteral("txtLogoHeight"));
    configRow(QStringLiteral("LOGO HEIGHT:"), txtLogoHeight);
    txtLogoTop = digitsBox(frConfig, QStringLiteral("txtLogoTop"));
    configRow(QStringLiteral("LOGO TOP:"), txtLogoTop);
    mskLockEntry = MakeMask(frConfig, QStringLiteral("mskLockEntry"), MaskBox::DateMask);
    configRow(QStringLiteral("LOCK ENTRY:"), mskLockEntry);
    // Narrowed after configRow gave it the combo width, so the date box is as wide as the date
    // boxes on the left.
    Twips::setWidth(mskLockEntry, DateBoxWidth);
    cmdConfig = MakePictureButton(frConfig, QStringLiteral("cmdConfig"), QStringLiteral("SAVE"));
    // Centred in the configuration frame at (5160 - 1500) / 2 = 1830 twips, with its top at 5100 -
    // 495 - 150 = 4455.
    Twips::setGeometry(cmdConfig, (ConfigWidth - ButtonWidth) / 2, ConfigHeight - ButtonHeight - 150, ButtonWidth,
                       ButtonHeight);

    // The hidden buttons stay in this chain; Qt passes focus over widgets that are hidden.
    QWidget* order[] = {mskDate, mskRemoveData, cmdClosingOkay, cmdEndYearProcessing, cmdRemoveData,
                        cmdClosingCancel, cmbValueInPoints, txtDecimalPointsYes, txtDecimalPointsNo, txtChild,
                        cmbLogoSetting, txtLogoWidth, txtLogoHeight, txtLogoTop, mskLockEntry, cmdConfig};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    // Raised after all the frames are made, so frames created later do not cover them.
    imgCancel->raise();
    imgMinimize->raise();

    for (MaskBox* box : {mskDate, mskRemoveData, mskLockEntry})
        bindDate(box);
    bindTypedCombo(cmbValueInPoints);
    bindTypedCombo(cmbLogoSetting);
    Events::of(txtChild)->LostFocus = [this] { txtChild_LostFocus(); };

    Events* ev = Events::of(cmdClosingOkay);
    ev->Check = [this] { return cmdClosingOkay_Check(); };
    ev->Click = [this] { cmdClosingOkay_Click(); };
    ev = Events::of(cmdEndYearProcessing);
    ev->Check = [this] { return cmdEndYearProcessing_Check(); };
    ev->Click = [this] { cmdEndYearProcessing_Click(); };
    ev = Events::of(cmdRemoveData);
    ev->Check = [this] { return cmdRemoveData_Check(); };
    ev->Click = [this] { cmdRemoveData_Click(); };
    Events::of(cmdClosingCancel)->Click = [this] { cmdClosingCancel_Click(); };
    Events::of(cmdConfig)->Click = [this] { cmdConfig_Click(); };
}

// Layout comes first, so the buttons are arranged for the visibility already set before the
// configuration is read.
void frmClosingDate::Form_Load()
{
    CenterFrame(this, frOuterClosingDate);
    SetTitleLabel(lblClosingDate, frClosingDate);
    SetTitleLabel(lblConfig, frConfig);
    ArrangeButtons();
    // Clears the combo before adding, so a second Form_Load does not list YES and NO twice. NO is
    // shown unless a stored configuration replaces it.
    cmbValueInPoints->clear();
    cmbValueInPoints->addItems({QStringLiteral("YES"), QStringLiteral("NO")});
    cmbValueInPoints->setEditText(QStringLiteral("NO"));
    try {
        // If no configuration is stored, the boxes keep their contents. A DbError shows a message,
        // but the window still loads.
        if (const std::optional<ClosingDate::Config> c = ClosingDate::ReadConfig()) {
            cmbValueInPoints->setEditText(c->valueInPoints);
            txtDecimalPointsYes->setText(c->decimalsYes);
            txtDecimalPointsNo->setText(c->decimalsNo);
            txtChild->setText(c->child);
        }
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
}

void frmClosingDate::ArrangeButtons()
{
    using namespace frmClosingDateLocal;
    QList<QPushButton*> shown;
    for (QPushButton* b : {cmdClosingOkay, cmdEndYearProcessing, cmdRemoveData, cmdClosingCancel})
        if (!b->isHidden())
            shown << b;
    // Starting at minus one gap counts gaps only between buttons. Three buttons give 3 * 1500 + 2
    // * 120 = 4740 twips, placed at (5040 - 4740) / 2 = 150. Two buttons give 3120 twips, placed
    // at 960.
    int width = -ButtonGap;
    for (QPushButton* b : shown)
        width += Twips::width(b) + ButtonGap;
    int left = (Twips::width(frButton) - width) / 2;
    for (QPushButton* b : shown) {
        Twips::setLeft(b, left);
        left += Twips::width(b) + ButtonGap;
    }
}

bool frmClosingDate::cmdClosingOkay_Check()
{
    return CheckDate(mskDate);
}

void frmClosingDate::cmdClosingOkay_Click()
{
    const QDate date = DateOf(mskDate);
    try {
        ClosingDate::SaveClosingDate(date);
    } catch (const DbError& e) {
        MsgCritical(ClosingDateText::NotSaved + e.message());
        return;
    }
    // The run state moves only after the save succeeds. The working date becomes the closing date
    // D, and the first open date becomes D plus one day.
    rt().WorkingDate = date;
    rt().FirstOpenDate = date.addDays(1);
    MsgInformation(ClosingDateText::Saved);
}

void frmClosingDate::cmdConfig_Click()
{
    using ClosingDate::ConfigRefusal;
    ConfigRefusal r;
    try {
        r = ClosingDate::SaveConfig({cmbValueInPoints->currentText(), txtDecimalPointsYes->text(),
                                     txtDecimalPointsNo->text(), txtChild->text()});
    } catch (const DbError& e) {
        MsgCritical(ClosingDateText::NotSaved + e.message());
        return;
    }
    if (r == ConfigRefusal::None) {
        MsgPlain(ClosingDateText::ConfigSaved);
        return;
    }
    MsgCritical(ClosingDate::ConfigRefusalText(r));
    // Focus goes to the box the refusal names; refusals not listed here leave focus where it was.
    switch (r) {
    case ConfigRefusal::DecimalsYesMissing:
    case ConfigRefusal::DecimalsYesWrong: txtDecimalPointsYes->setFocus(); break;
    case ConfigRefusal::DecimalsNoMissing:
    case ConfigRefusal::DecimalsNoWrong: txtDecimalPointsNo->setFocus(); break;
    case ConfigRefusal::ChildMissing:
    case ConfigRefusal::ChildTooLarge: txtChild->setFocus(); break;
    default: break;
    }
}

void frmClosingDate::showStage(int done, int stages)
{
    // The maximum is set before the value, so an older, smaller maximum cannot clamp the new
    // value.
    pgbEndYear->setMaximum(stages);
    pgbEndYear->setValue(done);
    // Painted at once: no event runs until the run is over.
    pgbEndYear->repaint();
}

bool frmClosingDate::cmdEndYearProcessing_Check()
{
    return CheckDate(mskDate);
}

void frmClosingDate::cmdEndYearProcessing_Click()
{
    const QDate upTo = DateOf(mskDate);
    // The run state's today date is used when it is valid; otherwise the clock's date is used.
    const QDate today = rt().TodayDate.isValid() ? rt().TodayDate : Clock::today();
    EndOfYear::Result r;
    QString failure;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The bar starts at 0 of 1, so it shows empty until CloseYear reports its first stage through
    // the callback.
    showStage(0, 1);
    pgbEndYear->show();
    try {
        r = EndOfYear::CloseYear(upTo, rt().CurrentUserName, today,
                                 [this](int done, int stages) { showStage(done, stages); });
    } catch (const DbError& e) {
        failure = e.message();
    }
    // The bar and the cursor are restored on both paths, since any DbError has already been caught
    // above.
    pgbEndYear->hide();
    QApplication::restoreOverrideCursor();
    if (!failure.isEmpty()) {
        MsgCritical(EndOfYearText::Failed + failure);
        return;
    }
    if (r.refusal != EndOfYear::Result::Refusal::None) {
        MsgCritical(EndOfYear::RefusalText(r));
        mskDate->setFocus();
        return;
    }
    // lblSrNo shows the last serial number only when the result carries one; otherwise it keeps
    // its earlier text.
    if (r.lastSrNo)
        lblSrNo->setText(QString::number(*r.lastSrNo));
    MsgInformation(EndOfYearText::Completed);
}

bool frmClosingDate::cmdRemoveData_Check()
{
    return CheckDate(mskRemoveData);
}

void frmClosingDate::cmdRemoveData_Click()
{
    const QDate after = DateOf(mskRemoveData);
    EndOfYear::Result r;
    QString failure;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Same wait cursor and progress handling as the year close, with each stage of RemoveDataAfter
    // reported through the callback.
    showStage(0, 1);
    pgbEndYear->show();
    try {
        r = EndOfYear::RemoveDataAfter(after, [this](int done, int stages) { showStage(done, stages); });
    } catch (const DbError& e) {
        failure = e.message();
    }
    pgbEndYear->hide();
    QApplication::restoreOverrideCursor();
    if (!failure.isEmpty()) {
        MsgCritical(EndOfYearText::RemovalFailed + failure);
        return;
    }
    if (r.lastSrNo)
        lblSrNo->setText(QString::number(*r.lastSrNo));
    MsgInformation(EndOfYearText::Completed);
}

void frmClosingDate::cmdClosingCancel_Click()
{
    // Hides the window without destroying it, so the instance and what its boxes hold are kept.
    Hide();
}

void frmClosingDate::txtChild_LostFocus()
{
    TextLostFocus(txtChild);
    // A child age left empty is filled with the default as soon as the box loses focus.
    if (txtChild->text().isEmpty())
        txtChild->setText(ClosingDate::DefaultChildAge);
}

namespace frmClosingDateLocal {

// Both modes are set in one place. Closing mode shows SAVE and hides PROCESS and REMOVE; end-year
// mode does the reverse. The remove-data box is enabled only in end-year mode. ArrangeButtons must
// run after the visibility changes so that the buttons now shown are centred again.
void showMode(bool endYear, const QDate& closingDate)
{
    frmClosingDate* w = frmClosingDate::instance();
    // The date box is filled with closingDate before the window shows, in either mode.
    ShowDate(closingDate, w->mskDate);
    w->cmdClosingOkay->setVisible(!endYear);
    w->cmdEndYearProcessing->setVisible(endYear);
    w->cmdRemoveData->setVisible(endYear);
    w->mskRemoveData->setEnabled(endYear);
    w->ArrangeButtons();
    w->lblClosingDate->setText(endYear ? ClosingDateCaptions::EndYearTitle : ClosingDateCaptions::ClosingTitle);
    w->lblDate->setText(endYear ? ClosingDateCaptions::EndYearLabel : ClosingDateCaptions::ClosingLabel);
    w->setWindowTitle(endYear ? ClosingDateCaptions::EndYearCaption : ClosingDateCaptions::ClosingTitle);
    w->Show();
}

} // namespace frmClosingDateLocal

void ShowClosingDateMode(const QDate& closingDate)
{
    using namespace frmClosingDateLocal;
    showMode(false, closingDate);
}

void ShowEndYearMode(const QDate& closingDate)
{
    using namespace frmClosingDateLocal;
    showMode(true, closingDate);
}
