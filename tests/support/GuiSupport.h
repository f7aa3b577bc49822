#pragma once
// Helpers of the window and report tests: the open report viewers, the items
// of a list box, and the comparison of a report's text with an expected file.

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>

class frmJournalVoucher;
class frmViewReport;

namespace TestSupport {

// The report viewers on screen, and closing them all.
QList<frmViewReport*> openViewers();
void closeViewers();

// The items of a list box, in order.
QStringList comboItems(const QComboBox* box);

// The object name of the control that has the focus (empty when none).
QString focusName();

// The voucher window opened by an ENTER VOUCHER item of the type, or by
// MODIFY VOUCHER, once it is the active window (nullptr when it never is).
frmJournalVoucher* enterVoucher(const QString& type);
frmJournalVoucher* modifyVoucher();

// Compares a report's text with the expected file at `path`: an empty text
// when they agree, else a unified diff from the expected file to the text.
// With KORVANT_UPDATE_EXPECTED=1 the file is written from the text instead and
// "written" is returned. A text that reports an overflow (a text that does not
// fit its column) fails either way.
QString compareWithExpected(const QString& text, const QString& path);

} // namespace TestSupport

// Compares text with tests/expected/<file> (KORVANT_EXPECTED_DIR, an absolute
// path from the build, whatever the compiler makes of __FILE__).
#define KORVANT_COMPARE_EXPECTED(text, expectedFile)                                                 \
    do {                                                                                             \
        const QString failure_ = TestSupport::compareWithExpected(                                  \
            (text), QStringLiteral(KORVANT_EXPECTED_DIR "/") + (expectedFile));                     \
        if (failure_ == QLatin1String("written"))                                                    \
            QSKIP("expected file written");                                                          \
        if (!failure_.isEmpty())                                                                     \
            QFAIL(qPrintable(failure_));                                                             \
    } while (0)
