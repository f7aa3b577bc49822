/*
 * Lays out and wires the boxes the account window and the modification window share, all in twips.
 * MakePartyFrames sizes the frames from a count of rows, LayOutPartyBoxes puts the shared boxes
 * and their captions in rows from a first row, and MakePartyGrid sets the search grid beside those
 * same rows. Every vertical position comes from PartyLayout::rowTop, so frames, boxes and grid
 * stay aligned. BindPartyBoxes then sets typing limits and focus handlers, and ReadPartyBoxes
 * reads the boxes back into an AccountDetails.
 */
#include "accounts/PartyBoxes.h"

#include "core/forms/Chrome.h"
#include "core/forms/DateChecks.h"
#include "core/forms/Events.h"
#include "core/forms/Fields.h"
#include "core/forms/FormKit.h"
#include "core/forms/MaskBox.h"
#include "accounts/frmPartyInfo.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace PartyBoxesLocal {

// The rest of the design both windows share, in twips.
constexpr int GridLeft = 6240;
constexpr int ButtonFrameHeight = 780;
constexpr int ButtonWidth = 1350;
constexpr int ButtonHeight = 495;
constexpr int ButtonGap = 240;

constexpr int TextLength = 50;
constexpr int CurrencyLength = 10;
constexpr int BalanceLength = 11;

// The code and date boxes get the mask routines on focus in and out, and Enter is turned into Tab.
void bindMask(MaskBox* box)
{
    Events* ev = Events::of(box);
    ev->GotFocus = [box] { MaskGotFocus(box); };
    ev->KeyPress = [](int& k) { EnterToTab(k); };
    ev->LostFocus = [box] { FieldLostFocus(box); };
}

} // namespace PartyBoxesLocal

int PartyLayout::rowTop(int row)
{
    // Row 0 starts at 840 twips and row 3 at 840 + 3 * 375 = 1965.
    return FirstRowTop + row * RowStep;
}

PartyFrames MakePartyFrames(QWidget* window, const QString& title, int rows)
{
    using namespace PartyLayout;
    using namespace PartyBoxesLocal;
    // The party frame ends 120 below the last row's box. With 13 rows: rowTop(12) = 5340, so
    // partyHeight = 5340 + 315 + 120 = 5775, the button frame starts at 120 + 5775 + 120 = 6015,
    // and the outer frame is 6015 + 780 + 120 = 6915 high.
    const int partyHeight = rowTop(rows - 1) + BoxHeight + 120;
    const int buttonFrameTop = Margin + partyHeight + 120;
    const int outerHeight = buttonFrameTop + ButtonFrameHeight + Margin;

    PartyFrames f;
    f.outer = MakeFrame(window, QStringLiteral("frOuterParty"), false);
    Twips::setGeometry(f.outer, 0, 0, OuterWidth, outerHeight);
    f.party = MakeFrame(f.outer, QStringLiteral("frParty"));
    Twips::setGeometry(f.party, Margin, Margin, FrameWidth, partyHeight);
    f.title = MakeTitle(f.party, QStringLiteral("lblParty"), title);
    f.buttons = MakeFrame(f.outer, QStringLiteral("frButton"));
    Twips::setGeometry(f.buttons, Margin, buttonFrameTop, FrameWidth, ButtonFrameHeight);
    return f;
}

DataGrid* MakePartyGrid(QFrame* party, int rows)
{
    using namespace PartyLayout;
    using namespace PartyBoxesLocal;
    auto* grid = new DataGrid(party);
    grid->setObjectName(QStringLiteral("dgPartyInfo"));
    grid->setFocusPolicy(Qt::NoFocus);
    // The grid runs from the top of row 0 to the bottom of the last row; its width is 11160 - 6240
    // - 180 = 4740.
    Twips::setGeometry(grid, GridLeft, rowTop(0), FrameWidth - GridLeft - 180, rowTop(rows - 1) + BoxHeight - rowTop(0));
    grid->setColumns(PartyGridColumns());
    return grid;
}

QList<DataGrid::Column> PartyGridColumns()
{
    return {{QStringLiteral("PARTY CODE"), 1400}, {QStringLiteral("PARTY NAME"), 2750}};
}

QLabel* PartyCaption(QWidget* frame, const QString& text, int row, int left, int width)
{
    QLabel* label = MakeFieldLabel(frame, text);
    Twips::setGeometry(label, left, PartyLayout::rowTop(row), width, PartyLayout::BoxHeight);
    FitFieldLabel(label);
    return label;
}

void PlaceInRow(QWidget* box, int row, int width, int left)
{
    Twips::setGeometry(box, left, PartyLayout::rowTop(row), width, PartyLayout::BoxHeight);
}

void PlacePartyButtons(QFrame* frame, QPushButton* first, QPushButton* second)
{
    using namespace PartyBoxesLocal;
    // Both buttons get one size and are centred vertically at (780 - 495) / 2 = 142; x is left at
    // 0 for CentreButtons to set.
    for (QPushButton* b : {first, second})
        Twips::setGeometry(b, 0, (ButtonFrameHeight - ButtonHeight) / 2, ButtonWidth, ButtonHeight);
    CentreButtons(frame, first, second, ButtonGap);
}

void LayOutPartyBoxes(QWidget* frame, const PartyBoxes& b, int firstRow, const QString& descriptionCaption)
{
    using namespace PartyLayout;
    constexpr int TermWidth = 720;
    constexpr int BalanceWidth = 2700;
    struct Row {
        QString caption;
        QWidget* box;
        int width;
    };
    // The order of this list decides each box's row: the name on firstRow, the payment term on
    // firstRow + 8, the balance on firstRow + 9.
    const QList<Row> rows{{QStringLiteral("PARTY NAME:"), b.name, BoxWidth},
                          {QStringLiteral("ADDRESS:"), b.address, BoxWidth},
                          {QStringLiteral("PHONE #:"), b.phone, BoxWidth},
                          {QStringLiteral("FAX #:"), b.fax, BoxWidth},
                          {QStringLiteral("EMAIL:"), b.email, BoxWidth},
                          {descriptionCaption, b.description, BoxWidth},
                          {QStringLiteral("CARE OF:"), b.careOf, BoxWidth},
                          {QStringLiteral("CURRENCY:"), b.currency, ShortWidth},
                          {QStringLiteral("PAYMENT TERM:"), b.paymentTerm, TermWidth},
                          {QStringLiteral("BALANCE:"), b.balance, BalanceWidth},
                          {QStringLiteral("DATE:"), b.date, ShortWidth}};
    int row = firstRow;
    for (const Row& r : rows) {
        PartyCaption(frame, r.caption, row);
        PlaceInRow(r.box, row, r.width);
        ++row;
    }
    // The credit limit beside the payment term, the side beside the balance.
    const int termRow = firstRow + 8;
    PartyCaption(frame, QStringLiteral("CREDIT LIMIT:"), termRow, SecondCaptionLeft, SecondCaptionWidth);
    PlaceInRow(b.creditLimit, termRow, BoxRight - SecondBoxLeft, SecondBoxLeft);
    // SideLeft is 2070 + 2700 + 120 = 4890, so the side list is 5970 - 4890 = 1080 wide; the
    // credit limit is 5970 - 4470 = 1500 wide.
    constexpr int SideLeft = BoxLeft + BalanceWidth + 120;
    PlaceInRow(b.side, termRow + 1, BoxRight - SideLeft, SideLeft);
    for (QLineEdit* box : {b.paymentTerm, b.creditLimit, b.balance})
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void BindPartyBoxes(const PartyBoxes& b)
{
    using namespace PartyBoxesLocal;
    // Limits bind typing only: an account loaded for modification shows its values whole.
    for (QLineEdit* box : {b.name, b.address, b.phone, b.fax, b.email, b.description})
        Events::of(box)->MaxLength = TextLength;
    Events::of(b.currency)->MaxLength = CurrencyLength;
    Events::of(b.paymentTerm)->MaxLength = Accounts::PaymentTermDigits;
    Events::of(b.creditLimit)->MaxLength = Accounts::CreditLimitDigits;
    Events::of(b.balance)->MaxLength = BalanceLength;

    bindMask(b.code);
    bindMask(b.date);

    // The e-mail is left out here because it gets its own focus handlers below.
    for (QLineEdit* box : {b.name, b.address, b.phone, b.fax, b.description, b.currency})
        Bind::freeText(box);

    // The e-mail takes any character, lower case included.
    Events* ev = Events::of(b.email);
    QLineEdit* email = b.email;
    ev->GotFocus = [email] { TextGotFocus(email); };
    ev->LostFocus = [email] { TextLostFocus(email); };

    for (QLineEdit* box : {b.paymentTerm, b.creditLimit}) {
        Bind::digits(box);
        // Set after Bind::digits, so it replaces any LostFocus that call left; after the usual
        // routine, a blank or all-space box becomes "0".
        Events::of(box)->LostFocus = [box] {
            TextLostFocus(box);
            if (box->text().trimmed().isEmpty())
                box->setText(QStringLiteral("0"));
        };
    }

    Bind::amount(b.balance, PartyInfoText::WrongBalance);

    QComboBox* side = b.side;
    QLineEdit* balance = b.balance;
    Bind::combo(b.careOf);
    Events::of(b.careOf)->KeyDown = [side](int, int shift) { FocusIfShift(side, shift); };
    Bind::combo(b.side);
    Events::of(b.side)->KeyDown = [balance](int, int shift) { FocusIfShift(balance, shift); };
}

void FillSides(QComboBox* side)
{
    side->clear();
    // Index 0 is DR, so a freshly filled list always shows DR.
    side->addItems({sideText(Side::DR), sideText(Side::CR)});
    side->setCurrentIndex(0);
}

Accounts::AccountDetails ReadPartyBoxes(const PartyBoxes& b)
{
    Accounts::AccountDetails d;
    d.code = b.code->Text();
    d.name = b.name->text();
    d.address = b.address->text();
    d.phone = b.phone->text();
    d.fax = b.fax->text();
    d.email = b.email->text();
    d.description = b.description->text();
    d.careOf = b.careOf->currentText();
    d.currency = b.currency->text();
    // A side text that sideFromText does not recognise is read as DR.
    d.side = sideFromText(b.side->currentText()).value_or(Side::DR);
    d.openingDate = DateOf(b.date);
    return d;
}
