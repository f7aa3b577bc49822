/*
 * Holds query rows in GridModel as raw values and makes each cell's text only when asked,
 * formatted by its column as a date, an amount or plain text. DataGrid puts a caption bar over a
 * read-only table view of that model. Each fill (bind, bindRows) resets the model and then runs
 * applyColumns, as does setColumns; applyColumns pushes the columns' captions, formats, pixel
 * widths, hiding and shrunken header fonts. FittingDelegate shrinks the font of any cell text
 * wider than its cell. Picking a row by click or keyboard emits rowPicked.
 */
#include "core/forms/DataGrid.h"

#include "core/data/Dates.h"
#include "core/data/Money.h"
#include "core/forms/Fields.h"
#include "core/forms/RunState.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QSqlField>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The font in which a text fits a width: the given one, or a smaller size of
// it (a figure is never cut or elided; a long name shrinks too rather than
// lose its end).
QFont fittingFont(QFont font, const QString& text, qreal width)
{
    const qreal needed = QFontMetricsF(font).horizontalAdvance(text);
    // Nothing to measure, or no room at all, keeps the font as it is.
    if (needed <= width || needed <= 0 || width <= 0)
        return font;
    // Shrinks in proportion: a text needing 120 px in 60 px gives scale 0.5, so a 10 pt font is
    // drawn at 5 pt.
    const qreal scale = width / needed;
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * scale);
    else
        font.setPixelSize(qMax(1, int(font.pixelSize() * scale)));
    return font;
}

class FittingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget* w = opt.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        // The style's focus margin plus one, taken off both sides of the cell, is the width the
        // text may use.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
        opt.font = fittingFont(opt.font, opt.text, opt.rect.width() - 2 * margin);
        opt.fontMetrics = QFontMetrics(opt.font);
        // With the font fitted, eliding is switched off so no text ends in an ellipsis.
        opt.textElideMode = Qt::ElideNone;
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
    }
};

} // namespace

QString gridText(const QVariant& v)
{
    // A NULL from the database shows as an empty cell.
    if (v.isNull())
        return {};
    const int type = v.metaType().id();
    if (type == QMetaType::QDate || type == QMetaType::QDateTime)
        return Dates::show(Dates::fromDb(v));
    return v.toString();
}

QVariant GridModel::value(int row, int column) const
{
    // Rows may differ in length, so the column is checked against the row itself; any cell outside
    // the data, such as a padded caption column, reads as an invalid value.
    if (row < 0 || row >= rows_.size() || column < 0 || column >= rows_[row].size())
        return {};
    return rows_[row][column];
}

QString GridModel::text(int row, int column) const
{
    const QVariant v = value(row, column);
    if (v.isNull())
        return {};
    // A column beyond the formats given is shown as plain text.
    const Format f = column < formats_.size() ? formats_[column] : Format{};
    if (f.isDate)
        return Dates::show(Dates::fromDb(v));
    if (f.isMoney)
        return Money::fromDb(v).toFixedString(AmountDecimals());
    return gridText(v);
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return text(index.row(), index.column());
    // UserRole gives the raw value, so callers can read what the database returned rather than its
    // display text.
    case Qt::UserRole:
        return value(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return index.column() < formats_.size() ? QVariant(int(formats_[index.column()].alignment))
                                                : QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // An entry missing or never set in headerFonts_ is an invalid QVariant, so the header keeps
    // its own font.
    if (role == Qt::FontRole && orientation == Qt::Horizontal)
        return headerFonts_.value(section);
    if (role != Qt::DisplayRole)
        return {};
    // Row headers count from 1.
    if (orientation == Qt::Vertical)
        return section + 1;
    // Only a null caption falls back to the field name; a caption set to an empty string shows an
    // empty header.
    if (section < captions_.size() && !captions_[section].isNull())
        return captions_[section];
    return names_.value(section);
}

void GridModel::reset(QStringList names, QVector<QVector<QVariant>> rows)
{
    beginResetModel();
    // A grid given captions for more columns than its rows have keeps them all.
    while (names.size() < captions_.size())
        names << QString();
    names_ = std::move(names);
    rows_ = std::move(rows);
    endResetModel();
}

void GridModel::clearRows()
{
    beginResetModel();
    rows_.clear();
    endResetModel();
}

void GridModel::setCaptions(const QStringList& captions)
{
    captions_ = captions;
    // A change in the column count needs a model reset; captions for columns that already exist
    // only need a header repaint.
    if (names_.size() < captions_.size()) {
        beginResetModel();
        while (names_.size() < captions_.size())
            names_ << QString();
        endResetModel();
    }
    // qMax keeps the range at 0..0 when there are no columns.
    emit headerDataChanged(Qt::Horizontal, 0, qMax(0, int(names_.size()) - 1));
}

void GridModel::setHeaderFonts(const QVector<QVariant>& fonts)
{
    headerFonts_ = fonts;
    emit headerDataChanged(Qt::Horizontal, 0, qMax(0, int(names_.size()) - 1));
}

void GridModel::setFormats(const QVector<Format>& formats)
{
    formats_ = formats;
    // Repaints every cell, as the text and alignment of existing rows depend on the formats.
    if (!rows_.isEmpty())
        emit dataChanged(index(0, 0), index(int(rows_.size()) - 1, qMax(0, int(names_.size()) - 1)));
}

DataGrid::DataGrid(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    caption_ = new QLabel(this);
    caption_->setAlignment(Qt::AlignCenter);
    caption_->setStyleSheet(QStringLiteral("background:rgb(1,124,106); color:white; font-weight:bold; padding:2px;"));
    // Hidden until setCaption gives it a non-empty text.
    caption_->hide();
    view_ = new QTableView(this);
    view_->setModel(&model_);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Fixed sections: only applyColumns sets the widths.
    view_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->horizontalHeader()->setSectionsMovable(false);
    view_->verticalHeader()->setDefaultSectionSize(20);
    view_->verticalHeader()->setFixedWidth(16);
    // The view is the delegate's parent, so the delegate is deleted with the view.
    view_->setItemDelegate(new FittingDelegate(view_));
    layout->addWidget(caption_);
    layout->addWidget(view_);
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now) { if (now.isValid()) emit rowPicked(now.row()); });
    // Also catches a click on the row already current, which does not change the current row.
    connect(view_, &QTableView::clicked, this, [this](const QModelIndex& i) { emit rowPicked(i.row()); });
}

void DataGrid::bind(DbConnection& db, const QString& sql, const Params& params)
{
    // Read straight from the cursor: a grid may hold many thousand rows.
    QSqlQuery q = db.cursor(sql, params);
    // Field names become the column names, in query order.
    const QSqlRecord rec = q.record();
    QStringList names;
    for (int c = 0; c < rec.count(); ++c)
        names << rec.fieldName(c);
    QVector<QVector<QVariant>> rows;
    while (q.next()) {
        QVector<QVariant> row(rec.count());
        for (int c = 0; c < rec.count(); ++c)
            row[c] = q.value(c);
        rows.append(std::move(row));
    }
    // Checked before the model is touched, so a failed read throws with the grid still holding its
    // old rows.
    if (q.lastError().isValid())
        throw DbError(q.lastError().text(), sql);
    // Reset before applyColumns, so the widths, hiding and fonts are applied to the new set of
    // columns.
    model_.reset(names, std::move(rows));
    applyColumns();
}

void DataGrid::bindRows(const Rows& rows)
{
    QStringList names;
    // The first record gives the column names; with no records there are no data columns, and only
    // columns padded out by captions remain.
    if (!rows.isEmpty())
        for (int c = 0; c < rows.first().count(); ++c)
            names << rows.first().fieldName(c);
    QVector<QVector<QVariant>> values;
    values.reserve(rows.size());
    for (const QSqlRecord& r : rows) {
        QVector<QVariant> row(r.count());
        for (int c = 0; c < r.count(); ++c)
            row[c] = r.value(c);
        values.append(std::move(row));
    }
    model_.reset(names, std::move(values));
    applyColumns();
}

void DataGrid::clearRows()
{
    model_.clearRows();
}

void DataGrid::setCaption(const QString& caption)
{
    caption_->setText(caption);
    // An empty caption hides the bar, and the table then takes its space.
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
    QStringList captions;
    QVector<GridModel::Format> formats;
    // Entries follow column order; data columns past the end of columns_ keep their field names,
    // the default format and their width.
    for (const Column& col : columns_) {
        captions << col.caption;
        formats.append({col.alignment, col.isDate, col.isMoney});
    }
    model_.setCaptions(captions);
    model_.setFormats(formats);
    // A caption wider than its column is set smaller, never cut.
    QVector<QVariant> headerFonts(columns_.size());
    const QFont headerFont = view_->horizontalHeader()->font();
    for (int c = 0; c < columns_.size(); ++c) {
        const Column& col = columns_[c];
        // A width of zero or less hides the column, and its width and font are then left as they
        // were.
        view_->setColumnHidden(c, col.widthTwips <= 0);
        if (col.widthTwips <= 0)
            continue;
        // Twips to pixels at 15 to the pixel, truncated: 1000 twips gives 66 px.
        view_->setColumnWidth(c, col.widthTwips / 15);
        // The caption gets the column width less 8 px, e.g. 58 px for a 1000-twip column.
        const QFont f = fittingFont(headerFont, col.caption, col.widthTwips / 15 - 8);
        if (f != headerFont)
            headerFonts[c] = f;
    }
    model_.setHeaderFonts(headerFonts);
}

int DataGrid::rowCount() const { return model_.rowCount(); }
int DataGrid::columnCount() const { return model_.columnCount(); }

QString DataGrid::text(int row, int column) const
{
    return model_.text(row, column);
}

QVariant DataGrid::value(int row, int column) const
{
    return model_.value(row, column);
}

int DataGrid::currentRow() const
{
    const QModelIndex i = view_->currentIndex();
    // No current index, as after a fill or clearRows, gives -1.
    return i.isValid() ? i.row() : -1;
}

void DataGrid::setCurrentRow(int row)
{
    // Column 0 of the row is made current; through currentRowChanged this emits rowPicked for a
    // valid row.
    view_->setCurrentIndex(model_.index(row, 0));
}
