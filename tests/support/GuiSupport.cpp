/*
 * Lets the GUI tests reach the open report viewers, a combo box's items, the focused control and
 * the voucher window. It also compares a report's text with its expected file. compareWithExpected
 * looks for an overflow mark first, then either rewrites the file or reads and compares it. A
 * mismatch is reported through unifiedDiff, which runs the external diff and, when that gives
 * nothing usable, names the first line that differs.
 */
#include "support/GuiSupport.h"

#include "core/viewer/frmViewReport.h"
#include "vouchers/frmJournalVoucher.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>

namespace TestSupport {

QList<frmViewReport*> openViewers()
{
    QList<frmViewReport*> out;
    // Hidden top-level viewers are left out.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<frmViewReport*>(w); v && v->isVisible())
            out << v;
    return out;
}

void closeViewers()
{
    for (frmViewReport* v : openViewers())
        v->close();
    // Any viewer whose close scheduled its deletion is deleted here, before the next test looks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QStringList comboItems(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

QString focusName()
{
    QWidget* f = QApplication::focusWidget();
    return f ? f->objectName() : QString();
}

static frmJournalVoucher* settle(frmJournalVoucher* w)
{
    // Null when the window does not become active within QTest's default wait.
    if (!QTest::qWaitForWindowActive(w))
        return nullptr;
    // One pass lets events queued while the window was shown be handled before the test uses it.
    QCoreApplication::processEvents();
    return w;
}

frmJournalVoucher* enterVoucher(const QString& type)
{
    OpenVoucherEntry(type);
    return settle(frmJournalVoucher::instance());
}

frmJournalVoucher* modifyVoucher()
{
    OpenModifyVoucher();
    return settle(frmJournalVoucher::instance());
}

// The difference as `diff -u` shows it, expected file first; where diff cannot
// be run, the first line that differs.
static QString unifiedDiff(const QString& path, const QString& text)
{
    QTemporaryFile got(QDir::temp().filePath(QStringLiteral("korvant-got-XXXXXX.txt")));
    if (got.open()) {
        got.write(text.toUtf8());
        got.flush();
        QProcess diff;
        diff.start(QStringLiteral("diff"), {QStringLiteral("-u"), path, got.fileName()});
        // diff exits with 1 when the files differ; a 0, a crash or a failure to start falls
        // through to the line comparison.
        if (diff.waitForFinished(60000) && diff.exitStatus() == QProcess::NormalExit && diff.exitCode() == 1)
            return QStringLiteral("%1 differs (- expected, + got):\n%2")
                .arg(QFileInfo(path).fileName(), QString::fromUtf8(diff.readAllStandardOutput()));
    }
    // value() gives an empty string past the end, so a line present on only one side shows as
    // empty on the other.
    const QStringList a = text.split(u'\n'), b = QString::fromUtf8([&] {
                                                   QFile f(path);
                                                   return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
                                               }()).split(u'\n');
    for (int i = 0; i < std::max(a.size(), b.size()); ++i)
        if (a.value(i) != b.value(i))
            return QStringLiteral("%1 line %2 differs:\n got: %3\nwant: %4")
                .arg(QFileInfo(path).fileName())
                .arg(i + 1)
                .arg(a.value(i), b.value(i));
    return QStringLiteral("%1 differs").arg(QFileInfo(path).fileName());
}

QString compareWithExpected(const QString& text, const QString& path)
{
    // A text that does not fit its column is a fault of the layout, whatever the file says.
    const qsizetype overflow = text.indexOf(ReportPages::OverflowMark);
    // The mark is shown up to the end of its line. With no newline after it, the length is
    // negative and mid takes the rest of the text.
    if (overflow >= 0)
        return QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(),
                                            text.mid(overflow, text.indexOf(u'\n', overflow) - overflow));
    QFile f(path);
    // Only the exact value "1" rewrites the file. Because the overflow test runs first, an
    // overflowing text is never written.
    if (qEnvironmentVariable("KORVANT_UPDATE_EXPECTED") == QLatin1String("1")) {
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QStringLiteral("cannot write %1").arg(path);
        f.write(text.toUtf8());
        return QStringLiteral("written");
    }
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("no expected file %1").arg(path);
    const QString expected = QString::fromUtf8(f.readAll());
    if (text == expected)
        return {};
    return unifiedDiff(path, text);
}

} // namespace TestSupport
