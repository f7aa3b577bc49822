#include "vouchers/frmSearch.h"

#include "core/forms/Chrome.h"
#include "core/forms/DataGrid.h"
#include "core/forms/Events.h"
#include "core/forms/Fields.h"
#include "core/forms/FormKit.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "vouchers/PostingSearch.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace frmSearchLocal {

// The design, in twips: the text and options over the grid of postings.
constexpr int OuterWidth = 11700;
constexpr int Margin = 120;
constexpr int InnerWidth = OuterWidth - 2 * Margin;
constexpr int TitleFrameHeight = 810;
constexpr int RowTop = 1140;
constexpr int BoxHeight = 330;
constexpr int GridTop = 1680;
constexpr int GridHeight = 5280;
constexpr int OuterHeight = GridTop + GridHeight + Margin;
constexpr int ButtonWidth = 1350;
constexpr int ButtonHeight = 495;

// The code, date and amount columns are wide enough for their widest
// figure (the largest amount with four decimals and a sign): a figure is
// never cut. The narration takes what is left.
const QList<DataGrid::Column> GridColumns{
    {QStringLiteral("A/C CODE"), 1200, Qt::AlignCenter},
    {QStringLiteral("A/C NAME"), 2050},
    {QStringLiteral("DATE"), 1300, Qt::AlignCenter, true},
    {QStringLiteral("AMOUNT"), 2100, Qt::AlignCenter, false, true},
    {QStringLiteral("DESC"), 4250},
};

} // namespace frmSearchLocal

frmSearch::frmSearch()
{
    using namespace frmSearchLocal;
    setObjectName(QStringLiteral("frmSearch"));
    setWindowTitle(SearchText::Caption);
    ShortCaption = SearchText::Caption;

    frOuterSearch = MakeFrame(this, QStringLiteral("frOuterSearch"));
    Twips::setGeometry(frOuterSearch, 0, 0, OuterWidth, OuterHeight);
    frSearch = MakeFrame(frOuterSearch, QStringLiteral("frSearch"));
    Twips::setGeometry(frSearch, Margin, Margin, InnerWidth, TitleFrameHeight);
    lblSearch = MakeTitle(frSearch, QStringLiteral("lblSearch"), SearchText::Caption);

    Twips::setGeometry(MakeFieldLabel(frOuterSearch, QStringLiteral("SEARCH:")), 240, RowTop, 1020, BoxHeight);
    txtSearch = new QLineEdit(frOuterSearch);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    Events::of(txtSearch)->MaxLength = 35;
    Twips::setGeometry(txtSearch, 1380, RowTop, 4200, BoxHeight);

    optSearchByName = new QRadioButton(QStringLiteral("BY NAME"), frOuterSearch);
    optSearchByName->setObjectName(QStringLiteral("optSearchByName"));
    optSearchByAmount = new QRadioButton(QStringLiteral("BY AMOUNT"), frOuterSearch);
    optSearchByAmount->setObjectName(QStringLiteral("optSearchByAmount"));
    for (QRadioButton* o : {optSearchByName, optSearchByAmount})
        o->setStyleSheet(QStringLiteral("font-weight: bold;"));
    Twips::setGeometry(optSearchByName, 5820, RowTop, 1500, BoxHeight);
    Twips::setGeometry(optSearchByAmount, 7380, RowTop, 1740, BoxHeight);
    auto* options = new QButtonGroup(this);
    options->addButton(optSearchByName);
    options->addButton(optSearchByAmount);
    optSearchByName->setChecked(true);

    cmdSearch = MakePictureButton(frOuterSearch, QStringLiteral("cmdSearch"), QStringLiteral("SEARCH"));
    Twips::setGeometry(cmdSearch, InnerWidth + Margin - 120 - ButtonWidth, RowTop - (ButtonHeight - BoxHeight) / 2,
                       ButtonWidth, ButtonHeight);

    dgSearch = new DataGrid(frOuterSearch);
    dgSearch->setObjectName(QStringLiteral("dgSearch"));
    Twips::setGeometry(dgSearch, Margin, GridTop, InnerWidth, GridHeight);
    dgSearch->setColumns(GridColumns);

    setTabOrder(txtSearch, optSearchByName);
    setTabOrder(optSearchByName, optSearchByAmount);
    setTabOrder(optSearchByAmount, cmdSearch);

    imgCancel->raise();
    imgMinimize->raise();

    Bind::freeText(txtSearch);
    Events* ev = Events::of(cmdSearch);
    ev->GotFocus = [this] { cmdSearch_GotFocus(); };
    ev->Click = [this] { cmdSearch_Click(); };
}

void frmSearch::Form_Load()
{
    CenterFrame(this, frOuterSearch);
    SetTitleLabel(lblSearch, frSearch);
}

void frmSearch::cmdSearch_GotFocus()
{
    // A mouse press gives the focus and then clicks: the click searches.
    if (QApplication::mouseButtons() != Qt::NoButton)
        return;
    Search();
}

void frmSearch::cmdSearch_Click()
{
    Search();
}

void frmSearch::Search()
{
    // The search runs to its end before any other event: SEARCH keeps the
    // focus (disabling it would send the focus on, and its return would
    // search again).
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const PostingSearch::Query q = optSearchByAmount->isChecked()
                                       ? PostingSearch::ByAmount(txtSearch->text(), AmountDecimals())
                                       : PostingSearch::ByNarration(txtSearch->text());
    try {
        dgSearch->bind(DbConnection::shared(), q.sql, q.params);
        dgSearch->setColumns(frmSearchLocal::GridColumns);
    } catch (const DbError& e) {
        // The grid keeps the postings found before.
        QApplication::restoreOverrideCursor();
        MsgCritical(e.message());
        return;
    }
    QApplication::restoreOverrideCursor();
}

void OpenSearch()
{
    frmSearch::instance()->Show();
}
