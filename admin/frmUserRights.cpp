#include "admin/frmUserRights.h"

#include "admin/MenuItems.h"
#include "admin/UserAccounts.h"
#include "core/data/DbConnection.h"
#include "core/forms/Chrome.h"
#include "core/forms/Events.h"
#include "core/forms/FormKit.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"

#include <QCheckBox>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>
#include <limits>

namespace UserRights {

const QList<Tab>& Tabs()
{
    static const QList<Tab> tabs = {
        {"ACCOUNTS", {QStringLiteral("Frame1"), QStringLiteral("Frame2"), QStringLiteral("Frame3")}},
        {"LEDGER ENTRIES", {QStringLiteral("Frame13"), QStringLiteral("Frame5"), QStringLiteral("Frame6")}},
        {"STOCK", {QStringLiteral("Frame4")}},
        {"UTILITIES", {QStringLiteral("Frame9")}},
    };
    return tabs;
}

} // namespace UserRights

namespace frmUserRightsLocal {

// The design, in twips. The outer frame leaves the window's close and
// minimise images clear.
constexpr int OuterWidth = 10800;
constexpr int OuterHeight = 7000;
constexpr int Margin = 120;
constexpr int InnerWidth = OuterWidth - 2 * Margin;
constexpr int TitleFrameHeight = 810;
constexpr int TabTop = TitleFrameHeight + 2 * Margin;
constexpr int ButtonFrameHeight = 780;
constexpr int ButtonFrameTop = OuterHeight - Margin - ButtonFrameHeight;
constexpr int TabHeight = ButtonFrameTop - Margin - TabTop;
constexpr int ButtonWidth = 1350;
constexpr int ButtonHeight = 390;
constexpr int FrameTop = 60;
constexpr int FrameHeight = TabHeight - 420;
constexpr int BoxTop = 60;
constexpr int BoxStep = 285;
constexpr int BoxHeight = 285;
constexpr int IndentStep = 240;

} // namespace frmUserRightsLocal

frmUserRights::frmUserRights()
{
    using namespace frmUserRightsLocal;
    setObjectName(QStringLiteral("frmUserRights"));
    setWindowTitle(UserRightsText::Caption);
    ShortCaption = UserRightsText::ShortCaption;

    frOuterClosingDate = MakeFrame(this, QStringLiteral("frOuterClosingDate"));
    Twips::setGeometry(frOuterClosingDate, 0, 0, OuterWidth, OuterHeight);
    frClosingDate = MakeFrame(frOuterClosingDate, QStringLiteral("frClosingDate"));
    Twips::setGeometry(frClosingDate, Margin, Margin, InnerWidth, TitleFrameHeight);
    lblClosingDate = MakeTitle(frClosingDate, QStringLiteral("lblClosingDate"), UserRightsText::Title);

    tabMenu = new QTabWidget(frOuterClosingDate);
    tabMenu->setObjectName(QStringLiteral("tabMenu"));
    Twips::setGeometry(tabMenu, Margin, TabTop, InnerWidth, TabHeight);

    // The frames without captions, side by side on their tab.
    QHash<QString, QFrame*> frames;
    for (const UserRights::Tab& tab : UserRights::Tabs()) {
        auto* page = new QWidget(tabMenu);
        tabMenu->addTab(page, QString::fromLatin1(tab.caption));
        for (const QString& name : tab.frames)
            frames.insert(name, MakeFrame(page, name, false));
    }

    // Where each box shows: in its frame the boxes stand in the main menu's
    // order, each indented by its depth in the menu below the frame's first
    // level, so that the two "ORDER BY NAME" boxes, say, each stand under
    // their own title. (The control order, which the stored list follows, is
    // another.)
    QHash<QString, int> menuPos;
    QHash<QString, int> depthOf;
    for (int i = 0; i < MenuItems::All().size(); ++i) {
        const MenuItems::Item& item = MenuItems::All()[i];
        menuPos.insert(item.itemName(), i);
        depthOf.insert(item.itemName(), item.depth);
    }
    // Each frame's boxes in menu order, top to bottom.
    QHash<QString, QList<QPair<int, QCheckBox*>>> inFrame;
    for (const MenuItems::Item& b : MenuItems::Boxes()) {
        const QString frameName = QString::fromLatin1(b.frame);
        const QString name = b.itemName();
        auto* c = new QCheckBox(MenuItems::BoxCaption(b), frames.value(frameName));
        c->setObjectName(name);
        boxes << c;
        inFrame[frameName].append({menuPos.value(name), c});
    }
    // The boxes' places in their frame, and the width each frame needs to
    // show its captions whole.
    QHash<QString, int> needed;
    for (auto it = inFrame.begin(); it != inFrame.end(); ++it) {
        auto& list = it.value();
        std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        int top = std::numeric_limits<int>::max();
        for (const auto& entry : list)
            top = std::min(top, depthOf.value(entry.second->objectName()));
        int width = 0;
        for (int row = 0; row < list.size(); ++row) {
            QCheckBox* c = list[row].second;
            const int indent = (depthOf.value(c->objectName()) - top) * IndentStep;
            Twips::setGeometry(c, indent, BoxTop + row * BoxStep, 0, BoxHeight);
            width = std::max(width, indent + Twips::fromPixels(c->sizeHint().width()));
        }
        needed.insert(it.key(), width);
    }
    // A tab's frames share its width: each gets what it needs and an even
    // part of what is left; the boxes span their frame.
    const int pageWidth = InnerWidth - 2 * Margin;
    for (const UserRights::Tab& tab : UserRights::Tabs()) {
        int spare = pageWidth;
        for (const QString& name : tab.frames)
            spare -= needed.value(name);
        const int share = std::max(0, spare) / 3;
        int left = Margin / 2;
        for (const QString& name : tab.frames) {
            QFrame* f = frames.value(name);
            // Whole pixels, so that neighbouring frames never share one.
            const int width = (needed.value(name) + share) / Twips::PerPixel * Twips::PerPixel;
            Twips::setGeometry(f, left, FrameTop, width, FrameHeight);
            for (const auto& entry : inFrame.value(name))
                Twips::setWidth(entry.second, width - Twips::left(entry.second));
            left += width;
        }
    }

    frButton = MakeFrame(frOuterClosingDate, QStringLiteral("frButton"));
    Twips::setGeometry(frButton, Margin, ButtonFrameTop, InnerWidth, ButtonFrameHeight);
    cmdUpdateUser = MakePictureButton(frButton, QStringLiteral("cmdUpdateUser"), QStringLiteral("UPDATE"));
    cmdCancel = MakePictureButton(frButton, QStringLiteral("cmdCancel"), QStringLiteral("CANCEL"));
    for (QPushButton* b : {cmdUpdateUser, cmdCancel})
        Twips::setGeometry(b, 0, (ButtonFrameHeight - ButtonHeight) / 2, ButtonWidth, ButtonHeight);

    imgCancel->raise();
    imgMinimize->raise();

    Events::of(cmdUpdateUser)->Click = [this] { cmdUpdateUser_Click(); };
    Events::of(cmdCancel)->Click = [this] { cmdCancel_Click(); };
}

void frmUserRights::Form_Load()
{
    CenterFrame(this, frOuterClosingDate);
    SetTitleLabel(lblClosingDate, frClosingDate);
    CentreButtons(frButton, cmdUpdateUser, cmdCancel);
    // The boxes are loaded by the opener, each time it shows the window.
}

QCheckBox* frmUserRights::box(const QString& name) const
{
    for (QCheckBox* c : boxes)
        if (c->objectName() == name)
            return c;
    return nullptr;
}

void frmUserRights::GetRules(const QString& userName)
{
    const std::optional<QStringList> stored = UserAccounts::RightsOf(userName);
    const QStringList withheld = stored.value_or(QStringList());
    rt().RightsUserName = userName;
    shownUser_ = userName;
    shownList_ = stored;
    for (QCheckBox* c : boxes)
        c->setChecked(!withheld.contains(c->objectName(), Qt::CaseSensitive));
}

void frmUserRights::cmdUpdateUser_Click()
{
    QStringList withheld;
    for (QCheckBox* c : boxes)
        if (!c->isChecked())
            withheld << c->objectName();
    try {
        // Stored for the user the boxes were loaded for.
        using UserAccounts::RightsResult;
        if (UserAccounts::StoreRights(shownUser_, withheld, shownList_) == RightsResult::ChangedElsewhere) {
            MsgCritical(UserRightsText::ChangedElsewhere);
            GetRules(shownUser_);
            return;
        }
    } catch (const DbError& e) {
        MsgCritical(e.message());
        return;
    }
    shownList_ = withheld;
    MsgInformation(UserRightsText::Updated);
}

void frmUserRights::cmdCancel_Click()
{
    Unload();
}

void OpenUserRights(const QString& userName)
{
    rt().RightsUserName = userName;
    frmUserRights* w = frmUserRights::instance();
    try {
        w->GetRules(userName);
    } catch (const DbError& e) {
        MsgCritical(e.message());
        w->Unload();
        return;
    }
    w->Show();
}
