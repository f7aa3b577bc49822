/*
 * Prepares a report launch and opens it in a new viewer window, all under a wait cursor. Missing
 * print date and amount decimals come from the run's settings; the rows are bound or streamed, the
 * opener's texts and record selection set, and the report validated. Any ReportSourceError,
 * DbError or ReportError on the way ends in a message and nullptr.
 */
#include "core/viewer/ShowReport.h"

#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "core/report/ReportStream.h"
#include "core/viewer/frmViewReport.h"

#include <QApplication>

namespace {

// The override cursor is set only under a QApplication; otherwise restore() does nothing.
class WaitCursor {
public:
    WaitCursor()
    {
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            active_ = false;
    }
    ~WaitCursor() { restore(); }
    void restore()
    {
        if (active_)
            QApplication::restoreOverrideCursor();
        active_ = false;
    }
private:
    bool active_ = true;
};

} // namespace

frmViewReport* ShowReport(ReportLaunch launch, DbConnection& db)
{
    WaitCursor wait;
    // The run's day and rounding settings, unless the opener gave its own.
    if (!launch.printDate.isValid())
        launch.printDate = rt().TodayDate;
    if (!launch.amountDecimals)
        launch.amountDecimals = AmountDecimals();
    std::unique_ptr<ReportStream> stream;
    try {
        if (launch.streamed)
            stream = StreamReport(launch, db);
        else
            BindReport(launch, db);
        // A text name the report lacks becomes a ReportError, caught below like the others.
        for (const auto& t : launch.texts)
            if (!launch.report->SetText(t.first, t.second))
                throw ReportError(QStringLiteral("The report %1 has no text object %2.")
                                      .arg(launch.report->name(), t.first));
        launch.report->setRecordSelection(launch.selection);
        launch.report->validate();
    } catch (const ReportSourceError& e) {
        // The cursor is restored before the message box, not left spinning over it.
        wait.restore();
        MsgCritical(e.message());
        return nullptr;
    } catch (const DbError& e) {
        wait.restore();
        MsgCritical(QStringLiteral("The report parameters could not be written:\n%1").arg(e.message()));
        return nullptr;
    } catch (const ReportError& e) {
        wait.restore();
        MsgCritical(e.message());
        return nullptr;
    }

    auto* viewer = new frmViewReport();
    if (!launch.caption.isEmpty())
        viewer->setWindowTitle(launch.caption);
    // Without a stream, the viewer builds its own in ViewReport().
    if (stream)
        viewer->crViewer->setReportStream(std::move(launch.report), std::move(stream));
    else
        viewer->crViewer->setReportSource(std::move(launch.report));
    viewer->crViewer->ViewReport();
    viewer->Show();
    // Zoom comes after Show(), since it is capped at the fit-width zoom, which depends on the
    // viewport's width.
    viewer->crViewer->Zoom(rt().ReportZoom);
    viewer->crViewer->pageView->setFocus();
    return viewer;
}
