#pragma once
// The boxes the two service windows share (frmOtherServices, the new entry,
// and frmModifyOtherServices), built into the fields frame Frame4 below its
// numbers row, with their field routines, account lookups, checks and the
// margin display. Each window adds the boxes of its numbers row, its date
// box's own handling, its buttons and its tab order.
//
// The lookups: a name typed or picked finds its account's code, a code typed
// finds its name (the pair's other box is then set without running its own
// lookup back). While the lists are refilled (ListsLoading) the receivable
// and payable lookups do nothing; the income pair always looks up.

#include "core/data/Money.h"
#include "services/ServiceEntries.h"

#include <QString>
#include <optional>

class MaskBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QWidget;

class ServiceEntryBoxes {
public:
    QFrame* Frame4 = nullptr;
    QLineEdit* txtInvoiceNo = nullptr;
    QComboBox* cmbPartyName = nullptr;      // receivable
    MaskBox* mskPartyCode = nullptr;
    MaskBox* mskDate = nullptr;
    QLineEdit* txtDescription = nullptr;
    QLineEdit* txtReceivedAmount = nullptr;
    QLineEdit* txtPaidAmount = nullptr;
    QComboBox* cmbPayableName = nullptr;    // payable
    MaskBox* mskPayableCode = nullptr;
    QLineEdit* txtIncome = nullptr;         // a margin above 0
    QLineEdit* txtExpense = nullptr;        // a margin of 0 or below, as a positive amount
    QComboBox* cmbIncomeName = nullptr;     // not shown: the income account
    MaskBox* mskIncomeCode = nullptr;       // not shown
    QComboBox* cmbCareOf = nullptr;

    // True while the account lists are refilled.
    bool ListsLoading = false;

    // The design, in twips: the fields frame's rows and columns.
    // Each caption ends 60 before its box; the middle column is the numbers
    // row's only.
    static constexpr int RowStep = 450;
    static constexpr int BoxHeight = 345;
    static constexpr int BoxLeft = 2280;
    static constexpr int MiddleBoxLeft = 4800;
    static constexpr int RightBoxLeft = 7740;
    static constexpr int NumberWidth = 960;
    static constexpr int NameWidth = 3120;
    static constexpr int CodeWidth = 1300;
    static constexpr int AmountWidth = 3000;
    static constexpr int Rows = 8;
    static int rowTop(int row) { return 240 + row * RowStep; }
    static int frameHeight() { return rowTop(Rows) + 120; }

    // The windows around the fields frame, in twips: the title frame above
    // it, the button frame below.
    static constexpr int OuterWidth = 11280;
    static constexpr int Margin = 120;
    static constexpr int InnerWidth = OuterWidth - 2 * Margin;
    static constexpr int TitleFrameHeight = 780;
    static constexpr int FieldsTop = Margin + TitleFrameHeight + 120;
    static constexpr int ButtonFrameHeight = 780;
    static constexpr int ButtonWidth = 1350;
    static constexpr int ButtonHeight = 495;
    static int buttonFrameTop() { return FieldsTop + frameHeight() + 120; }
    static int outerHeight() { return buttonFrameTop() + ButtonFrameHeight + Margin; }

    // The typing limits of the boxes.
    static constexpr int InvoiceTypingLimit = 5;       // new entries
    static constexpr int ModifyInvoiceTypingLimit = 35;
    static constexpr int DescriptionTypingLimit = 200;
    static constexpr int AmountTypingLimit = 35;

protected:
    // A field caption in the frame at a row, in one of the three columns,
    // `width` wide and ending 60 before the column's box.
    enum class Column { Left, Middle, Right };
    QLabel* fieldLabel(const QString& text, int row, Column column, int width = 2100);

    // Builds Frame4 in `outer` and the shared boxes: the invoice number at
    // the right of row 0, then the rows of the accounts, date, description,
    // amounts, margin and care-of; the window adds the two boxes at the
    // left and middle of row 0.
    void buildBoxes(QWidget* window, QWidget* outer, int frameLeft, int frameTop, int frameWidth,
                    int invoiceTypingLimit);

    // The field routines, lookups and Enter-to-next-field of the shared
    // boxes (the date box's leaving is the window's own).
    void bindBoxes();

    // The account lists refilled (posting accounts, the cash account left
    // out). With `resetChoice` the receivable box shows the first name and
    // the care-of box the first care-of name; otherwise every box keeps
    // what it shows. The income box is set to "OTHER SERVICES INCOM" when
    // `proposeIncome`.
    void refillLists(bool resetChoice, bool proposeIncome);

    // The lookups of a pair.
    void nameToCode(QComboBox* nameBox, MaskBox* codeBox);
    void codeToName(MaskBox* codeBox, QComboBox* nameBox);

    // The account checks of SAVE and MODIFY in their order, each failure with
    // its message and the focus on its box (the income boxes are not shown:
    // their failures leave the focus where it is): the receivable name and
    // code, the payable name and code, the income name and code. A code
    // must name an account that takes postings.
    bool checkAccounts();
    // Receivable and payable are one account: the message, focus to the
    // receivable name.
    bool checkDifferentAccounts();
    // The two amounts as Money: an empty box is 0; an amount out of range is
    // refused naming its box, with the focus on it.
    bool checkAmounts();
    // An amount box's value (empty is 0); nothing when out of range.
    static std::optional<Money> amountOf(const QLineEdit* box);

    // The margin of the amounts on screen into the income and expense
    // boxes; returns it.
    Money showMargin();
    // Shows an amount in an amount box.
    static void showAmount(QLineEdit* box, Money amount);

    // The entry on screen (numbers and date as the window sets them).
    ServiceEntry entryFromBoxes() const;

    // Whether the focus, leaving a control, went to another control of the
    // window (not to another window, the side panel or the menu, and not
    // while the program moves it).
    bool focusStaysHere() const;
    bool quietFocus_ = false;

private:
    QWidget* window_ = nullptr;
    bool pairing_ = false;   // a lookup is setting the other box of its pair
};
