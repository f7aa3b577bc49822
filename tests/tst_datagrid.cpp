// The read-only grid shows every figure whole: a text wider than its cell,
// or a caption wider than its column, is set smaller, never cut or elided.
// Checked in what the grid paints, through the text of a PDF it is drawn
// into.

#include "core/data/Money.h"
#include "core/forms/DataGrid.h"

#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QSqlField>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TstDataGrid : public QObject {
    Q_OBJECT
private slots:
    void figuresAndCaptionsPaintWhole();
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

QTEST_MAIN(TstDataGrid)
#include "tst_datagrid.moc"
