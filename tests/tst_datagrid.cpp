// The read-only grid shows every figure whole: a text wider than its cell,
// or a caption wider than its column, is set smaller, never cut or elided.
// Checked in what the grid paints, through the text of a PDF it is drawn
// into; the row numbers, which a PDF would hold whole even where the header
// clips them, by the width the header gives them.

#include "core/data/Money.h"
#include "core/forms/DataGrid.h"

#include <QHeaderView>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QScrollBar>
#include <QSqlField>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QStyle>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

class TstDataGrid : public QObject {
    Q_OBJECT
private slots:
    void figuresAndCaptionsPaintWhole();
    void rowNumbersFitTheirHeader();
    void longNamesShrinkWhole();
};

void TstDataGrid::figuresAndCaptionsPaintWhole()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    DataGrid grid;
    grid.setColumns({{QStringLiteral("INVOICE"), 450, Qt::AlignCenter},
                     {QStringLiteral("V.#"), 500, Qt::AlignCenter},
                     {QStringLiteral("DEBIT"), 900, Qt::AlignRight | Qt::AlignVCenter, false, true}});
    QSqlRecord r;
    for (const char* name : {"InvoiceNo", "VoucherNo", "PartyDR"})
        r.append(QSqlField(QString::fromLatin1(name), QMetaType(QMetaType::QString)));
    r.setValue(0, QStringLiteral("A-778899"));
    r.setValue(1, QStringLiteral("2147483647"));
    r.setValue(2, Money::parse(QStringLiteral("99999999999.9999"))->toDb());
    grid.bindRows({r});
    grid.resize(200, 120);
    grid.show();

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("grid.pdf"));
    {
        QPdfWriter pdf(file);
        pdf.setResolution(96);
        QPainter p(&pdf);
        grid.render(&p);
    }
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(30000));
    const QString seen = QString::fromUtf8(text.readAllStandardOutput()).simplified().remove(u' ');
    for (const QString& whole : {QStringLiteral("INVOICE"), QStringLiteral("A-778899"), QStringLiteral("2147483647"),
                                 Money::parse(QStringLiteral("99999999999.9999"))->toFixedString(2).remove(u' ')})
        QVERIFY2(seen.contains(whole), qPrintable(whole + QStringLiteral(" in: ") + seen));
    QVERIFY(!seen.contains(QChar(0x2026)));
}

void TstDataGrid::rowNumbersFitTheirHeader()
{
    // The vouchers of CASH RECEIPT: two columns in a grid that left the row
    // numbers 16 pixels.
    DataGrid grid;
    grid.setColumns({{QStringLiteral("VOUCHER #"), 1300, Qt::AlignCenter},
                     {QStringLiteral("DATE"), 1300, Qt::AlignCenter, true}});
    const int designed = 1300 / 15;
    grid.resize(3180 / 15, 300);
    grid.show();
    const QTableView* view = grid.view();
    const QHeaderView* numbers = view->verticalHeader();
    const int margins = 2 * numbers->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, numbers);
    auto fill = [&](int rows) {
        QSqlRecord r;
        r.append(QSqlField(QStringLiteral("VoucherNo"), QMetaType(QMetaType::Int)));
        r.append(QSqlField(QStringLiteral("VDate"), QMetaType(QMetaType::QDate)));
        Rows list;
        for (int i = 1; i <= rows; ++i) {
            r.setValue(0, i);
            r.setValue(1, QDate(2026, 1, 1).addDays(i % 365));
            list.append(r);
        }
        grid.bindRows(list);
        QCOMPARE(grid.rowCount(), rows);
    };
    // The header holds the largest number whole, no wider than it needs,
    // and the columns stay within the grid.
    auto fits = [&] {
        const int needed = QFontMetrics(numbers->font()).horizontalAdvance(QString::number(grid.rowCount())) + margins;
        return numbers->width() >= needed && numbers->width() < needed + 24
            && view->horizontalScrollBar()->maximum() == 0;
    };
    auto state = [&] {
        return QStringLiteral("%1 rows: header %2, columns %3 + %4 in %5")
            .arg(grid.rowCount()).arg(numbers->width())
            .arg(view->columnWidth(0)).arg(view->columnWidth(1))
            .arg(view->viewport()->width()).toUtf8();
    };
    // A longer list widens the header, a shorter one after it narrows it
    // again; the voucher numbers give up the room, the dates are kept whole.
    for (const int rows : {1000, 12, 100000, 9}) {
        fill(rows);
        QTRY_VERIFY2(fits(), state().constData());
        QCOMPARE(view->columnWidth(1), designed);
    }
    // A grid made wider gives the columns their designed widths back; made
    // narrow again, it takes the room again.
    fill(1000);
    grid.resize(400, 300);
    QTRY_VERIFY2(fits() && view->columnWidth(0) == designed, state().constData());
    grid.resize(3180 / 15, 300);
    QTRY_VERIFY2(fits() && view->columnWidth(0) < designed, state().constData());
    QCOMPARE(view->columnWidth(1), designed);
}

void TstDataGrid::longNamesShrinkWhole()
{
    // A name a little wider than its column, in every width around it: at a
    // size scaled in proportion its hinted width may still not fit, and the
    // name then broke onto a line the cell does not show, its end elided.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    const QString name = QStringLiteral("CORPORATE CUSTOMER 100");
    QSqlRecord r;
    r.append(QSqlField(QStringLiteral("PartyName"), QMetaType(QMetaType::QString)));
    r.setValue(0, name);
    QList<int> widths;
    for (int w = 1500; w <= 2800; w += 15)
        widths << w;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("grid.pdf"));
    {
        QPdfWriter pdf(file);
        pdf.setResolution(96);
        pdf.setPageSize(QPageSize(QSizeF(300, 80 * widths.size()), QPageSize::Point));
        QPainter p(&pdf);
        for (const int w : widths) {
            DataGrid grid;
            grid.setColumns({{QStringLiteral("PARTY NAME"), w}});
            grid.bindRows({r});
            grid.resize(w / 15 + 40, 80);
            grid.show();
            grid.render(&p);
            p.translate(0, 80);
        }
    }
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(30000));
    const QString seen = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    QCOMPARE(seen.count(name), widths.size());
    QVERIFY(!seen.contains(QChar(0x2026)));
}

QTEST_MAIN(TstDataGrid)
#include "tst_datagrid.moc"
