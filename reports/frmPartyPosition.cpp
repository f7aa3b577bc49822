/*
 * Builds two report windows, each reached through instance(), that share one layout: a code range,
 * then either a start and end date or a single date, a code-order and a name-order print button at
 * the same place, and CANCEL. The template helpers in the anonymous namespace work on either class
 * through its same-named members. A print button's Click runs print, which rechecks the code range
 * through CheckCodeRange and the CodesEntered flag, writes the dates to the rt() run state and
 * hands a launch description to ShowReport. OpenPartyPosition and OpenPartyPositionSingleDate
 * choose which print button is visible before showing the window.
 */
#include "reports/frmPartyPosition.h"

#include "core/data/Clock.h"
#include "core/forms/Chrome.h"
#include "core/forms/DateChecks.h"
#include "core/forms/Events.h"
#include "core/forms/FormKit.h"
#include "core/forms/MaskBox.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "core/viewer/ShowReport.h"
#include "reports/PartyCodeRange.h"
#include "reports/PartyReports.h"
#include "reports/ReportWindowKit.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>

using namespace ReportWindowKit;

namespace {

// The frame set of both windows, with the name-order button beside the
// code-order one's place (Form_Load puts it there).
template <class W>
void build(W* w, int dateRows)
{
    // Caption and short caption take the same text. For the between-dates window,
    // OpenPartyPosition also resets the label from Title on every open.
    w->setWindowTitle(PartyPositionText::Caption);
    w->ShortCaption = PartyPositionText::Caption;
    // The rows asked for are the two code rows plus the date rows: 4 for the between-dates window
    // and 3 for the single-date one. The code boxes take rows 0 and 1, so the first date row is 2.
    const FrameSet f = makeFrameSet(w, {QStringLiteral("FramePartyPosition"), QStringLiteral("frPartyPosition"),
                                        QStringLiteral("lblPartyPosition"), PartyPositionText::Title,
                                        QStringLiteral("Frame1"), QStringLiteral("frButton"),
                                        QStringLiteral("cmdPartyPositionAccountWise"), QStringLiteral("cmdCancel")},
                                    2 + dateRows);
    w->FramePartyPosition = f.outer;
    w->frPartyPosition = f.title;
    w->lblPartyPosition = f.label;
    w->Frame1 = f.inputs;
    w->frButton = f.buttons;
    w->cmdPartyPositionAccountWise = f.print;
    w->cmdCancel = f.cancel;
    // Only this button is built outside makeFrameSet. It sits in the button frame, and
    // placeButtons gives it its position at load.
    w->cmdPartyPositionNameWise = MakePictureButton(f.buttons, QStringLiteral("cmdPartyPositionNameWise"),
                                                    QStringLiteral("SEARCH"));
    w->mskCodeFrom = makeCode(w->Frame1, QStringLiteral("mskCodeFrom"), QStringLiteral("CODE FROM:"), 0);
    w->mskCodeTo = makeCode(w->Frame1, QStringLiteral("mskCodeTo"), QStringLiteral("CODE TO:"), 1);
}

// Centres CANCEL and the code-order button in the button frame, then copies the code-order
// button's final geometry to the name-order button. Whichever one showButton leaves visible
// therefore stands in the same spot. The copy must come after CentreButtons, or it would take a
// geometry that is about to change.
template <class W>
void placeButtons(W* w)
{
    CentreButtons(w->frButton, w->cmdPartyPositionAccountWise, w->cmdCancel);
    w->cmdPartyPositionNameWise->setGeometry(w->cmdPartyPositionAccountWise->geometry());
}

// CheckCodeRange: the message and the focus for the first empty code box.
template <class W>
bool checkCodes(W* w)
{
    // Cleared first so every early return below leaves the flag false; print reads it right after
    // this call.
    w->CodesEntered = false;
    // Only the two texts are inspected. Each fault shows its own message and moves focus to the
    // box it names, so the user can type there at once; None falls through to accept.
    switch (CodeRangeFaultOf(w->mskCodeFrom->Text(), w->mskCodeTo->Text())) {
    case CodeRangeFault::StartingMissing:
        MsgCritical(PartyCodeRangeText::StartingMissing);
        w->mskCodeFrom->setFocus();
        return false;
    case CodeRangeFault::EndingMissing:
        MsgCritical(PartyCodeRangeText::EndingMissing);
        w->mskCodeTo->setFocus();
        return false;
    case CodeRangeFault::None:
        break;
    }
    w->CodesEntered = true;
    return true;
}

// Afterwards exactly one print button is visible: byName true shows only the name-order button,
// false only the code-order button.
template <class W>
void showButton(W* w, bool byName)
{
    w->cmdPartyPositionAccountWise->setVisible(!byName);
    w->cmdPartyPositionNameWise->setVisible(byName);
}

} // namespace

// Between two dates.

frmPartyPosition::frmPartyPosition()
{
    setObjectName(QStringLiteral("frmPartyPosition"));
    build(this, 2);
    mskDateFrom = makeDate(Frame1, QStringLiteral("mskDateFrom"), QStringLiteral("DATE FROM:"), 2);
    mskDateTo = makeDate(Frame1, QStringLiteral("mskDateTo"), QStringLiteral("DATE TO:"), 3);
    // Neighbouring pairs are chained, so these seven widgets give six setTabOrder calls. The
    // hidden print button stays in the chain; Qt's tabbing passes over hidden widgets.
    QWidget* order[] = {mskCodeFrom, mskCodeTo, mskDateFrom, mskDateTo, cmdPartyPositionAccountWise,
                        cmdPartyPositionNameWise, cmdCancel};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    // Brought to the front after the frames have been built, so the widgets just added do not
    // cover them.
    imgCancel->raise();
    imgMinimize->raise();

    // Each print button gets a Check hook that returns the date test and a Click hook that runs
    // print; CANCEL gets only a Click.
    Events* code = Events::of(cmdPartyPositionAccountWise);
    code->Check = [this] { return cmdPartyPositionAccountWise_Check(); };
    code->Click = [this] { cmdPartyPositionAccountWise_Click(); };
    Events* name = Events::of(cmdPartyPositionNameWise);
    name->Check = [this] { return cmdPartyPositionNameWise_Check(); };
    name->Click = [this] { cmdPartyPositionNameWise_Click(); };
    Events::of(cmdCancel)->Click = [this] { cmdCancel_Click(); };
}

void frmPartyPosition::Form_Load()
{
    CenterFrame(this, FramePartyPosition);
    SetTitleLabel(lblPartyPosition, frPartyPosition);
    placeButtons(this);
    // The from box gets the date ShowFirstOpenDate supplies and the to box gets today.
    ShowFirstOpenDate(mskDateFrom);
    ShowDate(Clock::today(), mskDateTo);
}

QWidget* frmPartyPosition::FirstBox()
{
    return mskCodeFrom;
}

void frmPartyPosition::CheckCodeRange()
{
    checkCodes(this);
}

// A period whose start lies after its end is refused: the report would leave
// out every account whose postings all fall between the two dates, with what
// it brings forward, and its totals would not be the range's.
bool frmPartyPosition::cmdPartyPositionAccountWise_Check()
{
    return CheckPeriod(mskDateFrom, mskDateTo);
}

bool frmPartyPosition::cmdPartyPositionNameWise_Check()
{
    return CheckPeriod(mskDateFrom, mskDateTo);
}

void frmPartyPosition::cmdPartyPositionAccountWise_Click()
{
    print(cmdPartyPositionAccountWise, false);
}

void frmPartyPosition::cmdPartyPositionNameWise_Click()
{
    print(cmdPartyPositionNameWise, true);
}

// The order matters: the codes are checked before anything else, and the pressed button is
// disabled only once CodesEntered is true, so a refused range leaves it usable. The scope guard
// re-enables the button and gives it focus on every way out of this method, including an exception
// from ShowReport.
void frmPartyPosition::print(QPushButton* pressed, bool byName)
{
    CheckCodeRange();
    if (!CodesEntered)
        return;
    pressed->setEnabled(false);
    const auto restore = qScopeGuard([pressed] {
        pressed->setEnabled(true);
        pressed->setFocus();
    });
    // The dates go into the shared run state and are also passed to the launch, together with the
    // boxes' texts exactly as typed.
    rt().ReportStartDate = DateOf(mskDateFrom);
    rt().ReportEndDate = DateOf(mskDateTo);
    ShowReport(PartyPositionLaunch(byName ? PartyPositionOrder::ByName : PartyPositionOrder::ByCode,
                                   mskCodeFrom->Text(), mskCodeTo->Text(), rt().ReportStartDate, rt().ReportEndDate,
                                   mskDateFrom->Text(), mskDateTo->Text()));
}

void frmPartyPosition::cmdCancel_Click()
{
    Unload();
}

// Up to one date.

frmPartyPositionSingleDate::frmPartyPositionSingleDate()
{
    setObjectName(QStringLiteral("frmPartyPositionSingleDate"));
    // One date row, so makeFrameSet gets 3 rows and the date box takes row 2.
    build(this, 1);
    mskDate = makeDate(Frame1, QStringLiteral("mskDate"), QStringLiteral("DATE:"), 2);
    // Six widgets give five setTabOrder calls, in the same order as the between-dates window with
    // one date in place of two.
    QWidget* order[] = {mskCodeFrom, mskCodeTo, mskDate, cmdPartyPositionAccountWise, cmdPartyPositionNameWise,
                        cmdCancel};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    imgCancel->raise();
    imgMinimize->raise();

    Events* code = Events::of(cmdPartyPositionAccountWise);
    code->Check = [this] { return cmdPartyPositionAccountWise_Check(); };
    code->Click = [this] { cmdPartyPositionAccountWise_Click(); };
    Events* name = Events::of(cmdPartyPositionNameWise);
    name->Check = [this] { return cmdPartyPositionNameWise_Check(); };
    name->Click = [this] { cmdPartyPositionNameWise_Click(); };
    Events::of(cmdCancel)->Click = [this] { cmdCancel_Click(); };
}

void frmPartyPositionSingleDate::Form_Load()
{
    CenterFrame(this, FramePartyPosition);
    SetTitleLabel(lblPartyPosition, frPartyPosition);
    placeButtons(this);
    // Only the single date box is filled, with today.
    ShowDate(Clock::today(), mskDate);
}

QWidget* frmPartyPositionSingleDate::FirstBox()
{
    return mskCodeFrom;
}

void frmPartyPositionSingleDate::CheckCodeRange()
{
    checkCodes(this);
}

bool frmPartyPositionSingleDate::cmdPartyPositionAccountWise_Check()
{
    return CheckDate(mskDate);
}

bool frmPartyPositionSingleDate::cmdPartyPositionNameWise_Check()
{
    return CheckDate(mskDate);
}

void frmPartyPositionSingleDate::cmdPartyPositionAccountWise_Click()
{
    print(cmdPartyPositionAccountWise, false);
}

void frmPartyPositionSingleDate::cmdPartyPositionNameWise_Click()
{
    print(cmdPartyPositionNameWise, true);
}

void frmPartyPositionSingleDate::print(QPushButton* pressed, bool byName)
{
    CheckCodeRange();
    if (!CodesEntered)
        return;
    pressed->setEnabled(false);
    const auto restore = qScopeGuard([pressed] {
        pressed->setEnabled(true);
        pressed->setFocus();
    });
    // Only ReportEndDate is written to the run state. The launch gets the order, the two code
    // texts and that date.
    rt().ReportEndDate = DateOf(mskDate);
    ShowReport(PartyPositionSingleDateLaunch(byName ? PartyPositionOrder::ByName : PartyPositionOrder::ByCode,
                                             mskCodeFrom->Text(), mskCodeTo->Text(), rt().ReportEndDate));
}

void frmPartyPositionSingleDate::cmdCancel_Click()
{
    Unload();
}

void OpenPartyPosition(bool byName)
{
    // The title is rewritten from Title on each open. The button is chosen before Show, so the
    // window appears with the right one.
    frmPartyPosition* w = frmPartyPosition::instance();
    showButton(w, byName);
    w->lblPartyPosition->setText(PartyPositionText::Title);
    w->Show();
}

void OpenPartyPositionSingleDate(bool byName)
{
    frmPartyPositionSingleDate* w = frmPartyPositionSingleDate::instance();
    // Same choice of button as above; the label text is left as it is.
    showButton(w, byName);
    w->Show();
}
