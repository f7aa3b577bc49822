#pragma once
// The read-only grid: a caption bar over a table of rows read from the
// database. It only displays: nothing typed in it is written anywhere,
// columns cannot be resized by the user, and widths are set in twips. A
// text wider than its cell, a caption wider than its column, is set in a
// smaller font: a figure is never cut or elided. The row numbers take the
// width the largest of them needs.

#include "core/data/DbConnection.h"

#include <QAbstractTableModel>
#include <QVector>
#include <QWidget>

class QLabel;
class QTableView;

// The rows a grid shows: values as read, display text made when painted.
class GridModel : public QAbstractTableModel {
public:
    struct Format {
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
        bool isDate = false;
        bool isMoney = false;
    };
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(names_.size()); }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void reset(QStringList names, QVector<QVector<QVariant>> rows);
    void clearRows();
    void setCaptions(const QStringList& captions);
    void setFormats(const QVector<Format>& formats);
    // Per column, the caption's font where it differs from the header's.
    void setHeaderFonts(const QVector<QVariant>& fonts);
    QVariant value(int row, int column) const;
    QString text(int row, int column) const;

private:
    QStringList names_;
    QStringList captions_;
    QVector<Format> formats_;
    QVector<QVariant> headerFonts_;
    QVector<QVector<QVariant>> rows_;
};

class DataGrid : public QWidget {
    Q_OBJECT
public:
    struct Column {
        QString caption;
        int widthTwips = 1000;   // 0 hides the column
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
        bool isDate = false;     // a date column: shown dd/mm/yyyy on both engines
        bool isMoney = false;    // raw ten-thousandths: shown as an amount
    };

    explicit DataGrid(QWidget* parent = nullptr);

    // Fills the grid with the rows of a query (all columns, in order).
    // Throws DbError when the query fails; the grid keeps its old rows then.
    void bind(DbConnection& db, const QString& sql, const Params& params = {});
    // Fills the grid with rows already read.
    void bindRows(const Rows& rows);
    void clearRows();

    void setCaption(const QString& caption);
    QString caption() const;
    // Captions, widths and alignments of the columns, set after each fill.
    void setColumns(const QList<Column>& columns);

    int rowCount() const;
    int columnCount() const;
    // The text shown in a cell, and the value read from the database.
    QString text(int row, int column) const;
    QVariant value(int row, int column) const;
    // The row picked (clicked or moved to), -1 when none.
    int currentRow() const;
    void setCurrentRow(int row);

    QTableView* view() const { return view_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

signals:
    // The user picked a row (click or keyboard move).
    void rowPicked(int row);

private:
    QLabel* caption_;
    QTableView* view_;
    GridModel model_;
    QList<Column> columns_;
    void applyColumns();
    void fitColumns();
};

// Text of a database value as a grid shows it: dates dd/mm/yyyy, the rest as is.
QString gridText(const QVariant& v);
