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
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;

class ReportPageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ReportPageView(QWidget* parent = nullptr);
    void setPages(const ReportPages* pages);
    void setZoom(int percent);
    int zoom() const { return zoom_; }
    // The zoom at which a page's width fills the view.
    int fitWidthZoom() const;
    int currentPage() const;            // 1-based; 0 without pages
    void showPage(int page);

signals:
    void currentPageChanged(int page);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    double pixelsPerPoint() const;
    QSizeF pageSizePx() const;
    void updateScrollBars();

    const ReportPages* pages_ = nullptr;
    int zoom_ = 100;
};

class ReportViewer : public QWidget {
    Q_OBJECT
public:
    explicit ReportViewer(QWidget* parent = nullptr);
    ~ReportViewer() override;

    // The report tool's viewer operations.
    void setReportSource(std::unique_ptr<Report> report);
    // A report whose pages are laid out as its rows are read: the viewer
    // asks for pages as they are shown, and for all of them before it
    // prints or saves them.
    void setReportStream(std::unique_ptr<Report> report, std::unique_ptr<ReportStream> stream);
    Report* reportSource() const { return report_.get(); }
    // Lays the report out (a stream: its first page) and shows its first page.
    void ViewReport();
    // Zooms to the percentage, kept between 25 and the zoom at which a page
    // fits the width of the view.
    void Zoom(int percent);
    int zoom() const;

    // The pages laid out so far (all of them but for a stream not yet done).
    const ReportPages& pages() const;
    int pageCount() const { return pages().pageCount(); }
    // Whether every page is laid out and the count of pages known.
    bool allPagesLaidOut() const;
    // Lays out every page still to come; false after a message when the
    // rows could not be read.
    bool layOutAllPages();
    int currentPage() const;
    void showPage(int page);

    // Print: the printer dialog on the run's printer, then the pages.
    bool cmdPrint_Click();
    // Save as PDF: a file name from the save dialog, then the pages.
    bool cmdExport_Click();
    // Writes the pages to a PDF file; false with the reason on failure.
    bool exportPdf(const QString& fileName, QString* error);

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

    // Lays out pages up to `page` of a stream; false after a message.
    bool layOutUpTo(int page);
    void refreshPages();

    std::unique_ptr<Report> report_;
    ReportPages pages_;
    std::unique_ptr<ReportStream> stream_;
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
