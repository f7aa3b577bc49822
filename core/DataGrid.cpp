/*
 * Shows query rows read-only in a table view, with an optional coloured caption bar above it. Rows
 * go into a QStandardItemModel in which every cell shows formatted text and keeps its raw database
 * value under Qt::UserRole. Column settings stay in columns_ and are applied again after each
 * bind, so they can be set before or after the rows arrive. They override header captions, widths,
 * alignment and date or money text. Changing the current row or clicking a row emits rowPicked
 * with the row index.
 */
#include "core/DataGrid.h"

#include "core/Dates.h"
#include "core/Fields.h"
#include "core/Money.h"

#include <QHeaderView>
#include <QLabel>
#include <QSqlField>
#include <QTableView>
#include <QVBoxLayout>

// A null value gives empty text, and date or date-time values use Dates::show; everything else
// uses plain toString.
QString gridText(const QVariant& v)
{
    if (v.isNull())
        return {};
    const int type = v.metaType().id();
    if (type == QMetaType::QDate || type == QMetaType::QDateTime)
        return Dates::show(Dates::fromDb(v));
    return v.toString();
}

DataGrid::DataGrid(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    caption_ = new QLabel(this);
    caption_->setAlignment(Qt::AlignCenter);
    // The caption bar stays hidden until setCaption gives it non-empty text.
    caption_->setStyleSheet(QStringLiteral("background:rgb(1,124,106); color:white; font-weight:bold; padding:2px;"));
    caption_->hide();
    view_ = new QTableView(this);
    view_->setModel(&model_);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Fixed sizing keeps the widths set in applyColumns from being changed by resizing.
    view_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->horizontalHeader()->setSectionsMovable(false);
    view_->verticalHeader()->setDefaultSectionSize(20);
    view_->verticalHeader()->setFixedWidth(16);
    layout->addWidget(caption_);
    layout->addWidget(view_);
    // A click on a different row emits rowPicked twice, once for the current-row change and once
    // for the click. Invalid indexes, such as after the model is cleared, emit nothing.
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now) { if (now.isValid()) emit rowPicked(now.row()); });
    connect(view_, &QTableView::clicked, this, [this](const QModelIndex& i) { emit rowPicked(i.row()); });
}

void DataGrid::bind(DbConnection& db, const QString& sql, const Params& params)
{
    bindRows(db.rows(sql, params));
}

void DataGrid::bindRows(const Rows& rows)
{
    // clear removes the columns and headers too. Header names come from the first record's field
    // names, so an empty Rows list leaves no columns until applyColumns adds them.
    model_.clear();
    if (!rows.isEmpty()) {
        const QSqlRecord& first = rows.first();
        model_.setColumnCount(first.count());
        for (int c = 0; c < first.count(); ++c)
            model_.setHeaderData(c, Qt::Horizontal, first.fieldName(c));
    }
    for (const QSqlRecord& r : rows) {
        QList<QStandardItem*> items;
        for (int c = 0; c < r.count(); ++c) {
            auto* item = new QStandardItem(gridText(r.value(c)));
            // The raw value is kept so that value() returns it and applyColumns can format it
            // again for date or money columns.
            item->setData(r.value(c), Qt::UserRole);
            items << item;
        }
        model_.appendRow(items);
    }
    applyColumns();
}

// Unlike the clear in bindRows, this keeps the columns and their captions.
void DataGrid::clearRows()
{
    model_.removeRows(0, model_.rowCount());
}

void DataGrid::setCaption(const QString& caption)
{
    caption_->setText(caption);
    caption_->setVisible(!caption.isEmpty());
}

QString DataGrid::caption() const
{
    return caption_->text();
}

void DataGrid::setColumns(const QList<Column>& columns)
{
    columns_ = columns;
    applyColumns();
}

void DataGrid::applyColumns()
{
    // The model is widened so that the configured captions show even with no rows or with fewer
    // query fields.
    if (model_.columnCount() < columns_.size())
        model_.setColumnCount(columns_.size());
    for (int c = 0; c < columns_.size(); ++c) {
        const Column& col = columns_[c];
        model_.setHeaderData(c, Qt::Horizontal, col.caption);
        // A width of zero or less hides the column. Twips are divided by 15 to get pixels, so 1500
        // twips is 100 px.
        view_->setColumnHidden(c, col.widthTwips <= 0);
        if (col.widthTwips > 0)
            view_->setColumnWidth(c, col.widthTwips / 15);
        for (int r = 0; r < model_.rowCount(); ++r) {
            QStandardItem* it = model_.item(r, c);
            if (!it)
                continue;
            it->setTextAlignment(col.alignment);
            const QVariant v = it->data(Qt::UserRole);
            // Text is formatted again from the raw value, with AmountDecimals() decimals for
            // money. Other columns keep their gridText text.
            if (col.isDate && !v.isNull())
                it->setText(Dates::show(Dates::fromDb(v)));
            else if (col.isMoney && !v.isNull())
                it->setText(Money::fromDb(v).toFixedString(AmountDecimals()));
        }
    }
}

int DataGrid::rowCount() const { return model_.rowCount(); }
int DataGrid::columnCount() const { return model_.columnCount(); }

QString DataGrid::text(int row, int column) const
{
    // A row or column out of range gives empty text here and an invalid QVariant in value().
    const QStandardItem* it = model_.item(row, column);
    return it ? it->text() : QString();
}

QVariant DataGrid::value(int row, int column) const
{
    const QStandardItem* it = model_.item(row, column);
    return it ? it->data(Qt::UserRole) : QVariant();
}

int DataGrid::currentRow() const
{
    const QModelIndex i = view_->currentIndex();
    // Returns -1 when no row is current.
    return i.isValid() ? i.row() : -1;
}

void DataGrid::setCurrentRow(int row)
{
    view_->setCurrentIndex(model_.index(row, 0));
}
