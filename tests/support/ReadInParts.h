#pragma once
// A report read in turn held against the same report read whole: the one
// comparison every test of a streamed report makes. Header-only, so the
// tests of the report engine alone (which link no test library) use it too.

#include "core/report/ReportLaunch.h"
#include "core/report/ReportLayout.h"
#include "core/report/ReportStream.h"

#include <QDeadlineTimer>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <limits>
#include <memory>

namespace TestSupport {

// The sizes of part a report read in turn is tried in: a row at a time, a
// few rows, and more than a small fixture holds.
inline const QList<int> PartRows{1, 7, 1000};

// Makes the stream of a report read in parts of `partRows` rows. The stream
// keeps what it lays out (the report, the launch) alive with it.
using StreamInParts = std::function<std::shared_ptr<ReportStream>(int partRows)>;

// The first line where `parts` differs from `whole`, both texts' lines
// shown; empty when the texts are the same.
inline QString firstDifference(const QString& whole, const QString& parts)
{
    if (whole == parts)
        return {};
    const QStringList a = whole.split(u'\n');
    const QStringList b = parts.split(u'\n');
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return QStringLiteral("line %1\n  read whole: %2\n  in parts:   %3")
        .arg(i + 1)
        .arg(i < a.size() ? a[i] : QStringLiteral("(the end)"), i < b.size() ? b[i] : QStringLiteral("(the end)"));
}

// Lays the report out in parts of each of `sizes` rows, all of its pages,
// and holds their text against `whole`, the text of its pages read whole:
// once at a go, and once a step at a time, each call given a deadline
// already passed, as a window's slices stop wherever their time runs out
// (inside a part's reading, between two rows of its layout). `atFirstPage`,
// when given, looks at each stream once its first page is laid out and
// tells what is wrong with it. Empty when every layout is the whole one;
// otherwise the size of part and what differed, or what the layout threw.
inline QString comparedInParts(const QString& whole, const StreamInParts& stream, const QList<int>& sizes = PartRows,
                               const std::function<QString(ReportStream&)>& atFirstPage = {})
{
    for (int partRows : sizes)
        for (bool stepwise : {false, true}) {
            const QString where = QStringLiteral("parts of %1 rows%2: ")
                                      .arg(partRows)
                                      .arg(stepwise ? QStringLiteral(", a step at a time") : QString());
            try {
                const std::shared_ptr<ReportStream> s = stream(partRows);
                if (atFirstPage) {
                    s->layOut(1);
                    if (const QString wrong = atFirstPage(*s); !wrong.isEmpty())
                        return where + wrong;
                }
                if (stepwise) {
                    // Each call takes the layout one step further, however late.
                    for (qint64 calls = 0; !s->done() && calls < 10000000; ++calls)
                        s->layOut(std::numeric_limits<int>::max(), QDeadlineTimer(0));
                } else {
                    s->layOutAll();
                }
                if (!s->done())
                    return where + QStringLiteral("the layout did not end");
                if (const QString diff = firstDifference(whole, s->pages().text()); !diff.isEmpty())
                    return where + diff;
            } catch (const ReportError& e) {
                return where + e.message();
            } catch (const std::exception& e) {
                return where + QString::fromUtf8(e.what());
            }
        }
    return {};
}

// A launch read in turn as ShowReport reads it: StreamReport on `db`, then
// its texts and its record selection set on its report.
inline StreamInParts launchInParts(std::function<ReportLaunch()> make, DbConnection& db)
{
    return [make = std::move(make), &db](int partRows) {
        auto launch = std::make_shared<ReportLaunch>(make());
        if (!launch->streamed)
            throw ReportError(QStringLiteral("The launch %1 is not read in turn.").arg(launch->caption));
        std::unique_ptr<ReportStream> s = StreamReport(*launch, db, partRows);
        for (const auto& t : launch->texts)
            launch->report->SetText(t.first, t.second);
        launch->report->setRecordSelection(launch->selection);
        // The stream goes first, then the launch that holds its report.
        return std::shared_ptr<ReportStream>(s.release(), [launch](ReportStream* p) { delete p; });
    };
}

} // namespace TestSupport
