/*
 * Builds the label-and-box rows of the stock windows' left column on a fixed twip grid, and sets
 * the look of their bill grids. Rows are 360 twips apart starting at 120, with the label at 90 and
 * 1650 wide and the box at 1830, so row 4 tops at 1560. A label and its box share one height, and
 * RowLocked and RowCombo place their boxes exactly where RowText does.
 */
#include "stock/StockForms.h"

#include "core/forms/Chrome.h"
#include "core/forms/DataGrid.h"
#include "core/forms/FormKit.h"

#include <QComboBox>
#include <QFont>
#include <QCompleter>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

QLabel* RowLabel(QWidget* frame, const QString& text, int row)
{
    QLabel* l = MakeFieldLabel(frame, text);
    Twips::setGeometry(l, StockRows::LabelLeft, StockRows::Top(row), StockRows::LabelWidth, StockRows::BoxHeight);
    return l;
}

QLineEdit* RowText(QWidget* frame, const char* name, int row, int width)
{
    auto* box = new QLineEdit(frame);
    box->setObjectName(QString::fromLatin1(name));
    Twips::setGeometry(box, StockRows::BoxLeft, StockRows::Top(row), width, StockRows::BoxHeight);
    return box;
}

QLineEdit* RowLocked(QWidget* frame, const char* name, int row, int width)
{
    // This is a RowText box set to read-only, so only the code fills it.
    QLineEdit* box = RowText(frame, name, row, width);
    box->setReadOnly(true);
    return box;
}

QComboBox* RowCombo(QWidget* frame, const char* name, int row, int width, bool editable)
{
    QComboBox* box = MakeCombo(frame, QString::fromLatin1(name), editable);
    // Only an editable list gets inline, case-insensitive completion, since a list that cannot be
    // edited has no completer.
    if (editable) {
        // The typed text is completed in place from the list.
        box->completer()->setCompletionMode(QCompleter::InlineCompletion);
        box->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    }
    box->setMaxVisibleItems(15);
    Twips::setGeometry(box, StockRows::BoxLeft, StockRows::Top(row), width, StockRows::BoxHeight);
    return box;
}

void StyleStockGrid(DataGrid* grid)
{
    grid->view()->verticalHeader()->hide();
    grid->view()->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The cells and the captions both take the same 8-point type.
    QFont small = grid->font();
    small.setPointSizeF(8);
    grid->view()->setFont(small);
    grid->view()->horizontalHeader()->setFont(small);
}
