#pragma once
// The report viewer window: one top-level window per launched report
// (several may be open at once), holding the viewer control crViewer and the
// PRINTER SETTING button. It opens maximised; Escape closes it, and its
// dialogs open over it and leave it in front. The viewer shows the report's
// pages, zooms, pages through them, prints and saves them as PDF; all three
// show the same pages.
// The printer chosen with PRINTER SETTING (or in the print dialog) is the
// printer of the run: every later print, from any viewer, starts from it.

#include "core/report/ReportLayout.h"
#include "core/report/ReportStream.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class QTimer;
class ReportPaintRun;
class TaskProgress;
class QLabel;
class QPushButton;

class ReportPageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ReportPageView(QWidget* parent = nullptr);
    // The pages laid out so far, painted as they come into sight (read back
    // from the layout's file when they were written there).
    void setPages(const ReportStream* pages);
    // More pages were laid out.
    void pagesAdded();
    void setZoom(int percent);
    int zoom() const { return zoom_; }
    // The zoom at which a page's width fills the view.
    int fitWidthZoom() const;
    int currentPage() const;            // 1-based; 0 without pages
    void showPage(int page);

signals:
    void currentPageChanged(int page);
    // A page could not be read back from the layout's file.
    void pageUnreadable(const QString& message);
    // The view is being painted.
    void painted();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    double pixelsPerPoint() const;
    QSizeF pageSizePx() const;
    QSizeF paper() const;
    int count() const;
    void updateScrollBars();

    const ReportStream* pages_ = nullptr;
    int zoom_ = 100;
    // What the view was painted with last.
    int paintedCount_ = 0;
    bool paintedDone_ = false;
};

class ReportViewer : public QWidget {
    Q_OBJECT
public:
    explicit ReportViewer(QWidget* parent = nullptr);
    ~ReportViewer() override;

    // The report the viewer shows, read whole (BindReport). Every report is
    // laid out as its pages are asked for: the viewer shows the first page
    // as soon as it is laid out, lays out the rest a few pages at a time
    // while it waits for the user (and at once the pages the user goes
    // to), and every page before it prints or saves them.
    void setReportSource(std::unique_ptr<Report> report);
    // A report whose rows are read in turn (StreamReport).
    void setReportStream(std::unique_ptr<Report> report, std::unique_ptr<ReportStream> stream);
    Report* reportSource() const { return report_.get(); }
    // Lays out the report's first page and shows it.
    void ViewReport();
    // Zooms to the percentage, kept between 25 and the zoom at which a page
    // fits the width of the view.
    void Zoom(int percent);
    int zoom() const;

    // Every page of the report, laid out first (after a message when its
    // rows could not be read, the pages laid out until then).
    const ReportPages& pages();
    // The pages laid out so far.
    const ReportPages& pagesLaidOut() const;
    int pageCount() const;
    // Whether every page is laid out and the count of pages known.
    bool allPagesLaidOut() const;
    // Lays out every page still to come; false after a message when the
    // rows could not be read, and without one once they could not.
    bool layOutAllPages();
    int currentPage() const;
    void showPage(int page);

    // Print: the printer dialog on the run's printer, then the pages.
    // Save as PDF: a file name from the save dialog, then the pages. Each
    // refuses, saying so, a report whose rows could not be read. Both lay
    // out the pages still to come and then print or write them a few at a
    // time, their progress shown (Seams::progress) and the window painting
    // meanwhile; Cancel stops them with nothing printed and no file written
    // (a PDF is written beside its name until it is complete, so a file of
    // that name stays as it was).
    bool cmdPrint_Click();
    bool cmdExport_Click();
    // Writes the pages to a PDF file; false with the reason on failure, and
    // false with no reason when the user cancelled.
    bool exportPdf(const QString& fileName, QString* error);
    // The last page (>| and Ctrl+End): the pages still to come are laid out
    // first, their progress shown; cancelled, the view stays where it was.
    // The last page wants every page before it: its page number ("Page 40
    // of 40") and the sums it carries forward are those of the whole.
    void cmdLast_Click();

    QPushButton* cmdPrint;
    QPushButton* cmdExport;
    QPushButton* cmdFirst;
    QPushButton* cmdPrevious;
    QPushButton* cmdNext;
    QPushButton* cmdLast;
    QComboBox* cmbZoom;
    QLabel* lblPage;
    ReportPageView* pageView;

private:
    void updatePageLabel();
    void setManualZoom(int percent);

    // Lays out pages up to `page`; false after a message.
    bool layOutUpTo(int page);
    // Lays out a few more pages while the user is not waiting for one.
    void layOutInBackground();
    // Begins laying out the rest in the background, once the first page is
    // painted (or has waited long enough for it).
    void startBackgroundAfterPaint();
    // Runs a part of the layout; false after a message (once `beforeMessage`
    // has run) when the report cannot be read.
    bool laidOut(const std::function<void()>& work, const std::function<void()>& beforeMessage = {});
    void refreshPages();

    // A long task's outcome.
    enum class Run { Done, Cancelled, Failed };
    // Lays out every page still to come a slice at a time, telling
    // `progress` after each (`doing` heads its text). A failure is told,
    // once `progress` is ended.
    Run layOutAllShown(std::unique_ptr<TaskProgress>& progress, const QString& doing);
    // Paints the run's pages a slice at a time, telling `progress` after
    // each; Failed with the reason in `error`.
    Run paintShown(ReportPaintRun& run, TaskProgress& progress, const QString& doing, QString* error);

    std::unique_ptr<Report> report_;
    ReportPages none_;
    std::unique_ptr<ReportStream> stream_;
    QTimer* background_;
    // The background layout waits for the view to be painted.
    bool awaitingPaint_ = false;
    // The layout stopped on a failure, which was told: the pages laid out
    // are not the whole report, and its reading is not tried again.
    bool failed_ = false;
    bool pageUnreadableTold_ = false;
    // A print, a PDF or the last page is under way, its progress shown: the
    // events it lets run start no other layout.
    bool busy_ = false;
};

class frmViewReport : public QWidget {
    Q_OBJECT
public:
    explicit frmViewReport(QWidget* parent = nullptr);

    void Form_Load();
    // Shows the viewer maximised, in front and active.
    void Show();
    void cmdPrintSetting_Click();

    ReportViewer* crViewer;
    QPushButton* cmdPrintSetting;

protected:
    // Closed while active, the viewer gives the activation back to the
    // window it was opened from, so typing goes on there (a window manager
    // does this too, but the program must not depend on one).
    void closeEvent(QCloseEvent* e) override;

private:
    QPointer<QWidget> opener_;
};
