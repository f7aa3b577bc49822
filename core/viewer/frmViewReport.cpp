#include "core/viewer/frmViewReport.h"

#include "core/data/DbConnection.h"
#include "core/forms/Events.h"
#include "core/forms/Seams.h"
#include "core/report/ReportOutput.h"
#include "core/viewer/ReportPrinting.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The dialogs of a viewer (print, save, printer setting and their messages)
// open over it, and it is the window in front when they close.
class ViewerDialogs {
public:
    explicit ViewerDialogs(QWidget* viewer) : viewer_(viewer->window()), owner_(viewer_) {}
    ~ViewerDialogs()
    {
        if (viewer_ && viewer_->isVisible()) {
            viewer_->raise();
            viewer_->activateWindow();
        }
    }
private:
    QPointer<QWidget> viewer_;
    Seams::DialogOwner owner_;
};

} // namespace

namespace {
constexpr int Gap = 16;          // pixels around and between pages
constexpr int MinZoom = 25;
constexpr int MaxZoom = 400;
} // namespace

ReportPageView::ReportPageView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // The view paints every pixel of its viewport itself: the window's
    // background beneath it would be filled only to be painted over.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
}

void ReportPageView::setPages(const ReportStream* pages)
{
    pages_ = pages;
    paintedCount_ = 0;
    paintedDone_ = false;
    updateScrollBars();
    viewport()->update();
    emit currentPageChanged(currentPage());
}

void ReportPageView::pagesAdded()
{
    updateScrollBars();
    // A page laid out beyond those in sight changes nothing on the screen
    // but the scroll bar; painting the view again after every slice of the
    // layout cost as much as a tenth of it. Once the count is known, the
    // pages in sight print it.
    const bool done = pages_ && pages_->done();
    const int h = int(std::ceil(pageSizePx().height())) + Gap;
    const int lastInSight = h > 0 ? (verticalScrollBar()->value() + viewport()->height()) / h : count();
    if (done != paintedDone_ || (count() > paintedCount_ && lastInSight >= paintedCount_))
        viewport()->update();
}

QSizeF ReportPageView::paper() const
{
    return pages_ ? pages_->layout().paper : QSizeF();
}

int ReportPageView::count() const
{
    return pages_ ? pages_->pageCount() : 0;
}

double ReportPageView::pixelsPerPoint() const
{
    return zoom_ / 100.0 * logicalDpiX() / 72.0;
}

QSizeF ReportPageView::pageSizePx() const
{
    return paper() * pixelsPerPoint();
}

int ReportPageView::fitWidthZoom() const
{
    if (paper().width() <= 0)
        return 100;
    int available = viewport()->width();
    if (available < 100) {
        const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
        available = s ? s->availableGeometry().width() - 60 : 800;
    }
    available -= 2 * Gap + verticalScrollBar()->sizeHint().width();
    const double perPointAt100 = logicalDpiX() / 72.0;
    return int(std::floor(available / (paper().width() * perPointAt100) * 100.0));
}

void ReportPageView::setZoom(int percent)
{
    percent = std::clamp(percent, MinZoom, MaxZoom);
    if (percent == zoom_)
        return;
    const int page = currentPage();
    zoom_ = percent;
    updateScrollBars();
    if (page > 0)
        showPage(page);
    viewport()->update();
}

void ReportPageView::updateScrollBars()
{
    const QSizeF ps = pageSizePx();
    const int n = count();
    const int contentW = int(std::ceil(ps.width())) + 2 * Gap;
    const int contentH = n * (int(std::ceil(ps.height())) + Gap) + Gap;
    horizontalScrollBar()->setRange(0, std::max(0, contentW - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, std::max(0, contentH - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
}

int ReportPageView::currentPage() const
{
    if (count() == 0)
        return 0;
    const double step = std::ceil(pageSizePx().height()) + Gap;
    const double middle = verticalScrollBar()->value() + viewport()->height() / 2.0 - Gap;
    return std::clamp(int(middle / step) + 1, 1, count());
}

void ReportPageView::showPage(int page)
{
    if (count() == 0)
        return;
    page = std::clamp(page, 1, count());
    const int step = int(std::ceil(pageSizePx().height())) + Gap;
    verticalScrollBar()->setValue((page - 1) * step);
    emit currentPageChanged(currentPage());
}

void ReportPageView::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    updateScrollBars();
}

void ReportPageView::scrollContentsBy(int, int)
{
    viewport()->update();
    emit currentPageChanged(currentPage());
}

// The grey around the pages, and their shadow: the grey darkened as a black
// of alpha 70 over it would darken it, worked out once so the shadow is
// filled opaque. A blended fill of a page's height spreads over Qt's
// painting threads, which a first painting had to start.
static const QColor& SurroundColor()
{
    static const QColor grey(0x6b, 0x6f, 0x75);
    return grey;
}

static QColor ShadowColor()
{
    static const QColor shadow = [] {
        QImage one(1, 1, QImage::Format_ARGB32_Premultiplied);
        one.fill(SurroundColor());
        QPainter p(&one);
        p.fillRect(one.rect(), QColor(0, 0, 0, 70));
        p.end();
        return one.pixelColor(0, 0);
    }();
    return shadow;
}

void ReportPageView::paintEvent(QPaintEvent* e)
{
    QPainter p(viewport());
    if (e->rect().contains(viewport()->rect())) {
        paintedCount_ = count();
        paintedDone_ = pages_ && pages_->done();
    }
    emit painted();
    // Every pixel is painted once, opaque: the grey where no page or shadow
    // is, the shadow's strips beside and below each page, the page white.
    // The grey goes first, as a page's drawing may reach past its edge.
    QRegion grey(e->rect());
    QList<std::pair<int, QRect>> inSight;
    const QSizeF ps = pageSizePx();
    if (pages_) {
        const int w = int(std::ceil(ps.width()));
        const int h = int(std::ceil(ps.height()));
        const int contentW = w + 2 * Gap;
        const int left = (contentW < viewport()->width() ? (viewport()->width() - w) / 2 : Gap)
            - horizontalScrollBar()->value();
        const int top0 = Gap - verticalScrollBar()->value();
        const int first = std::max(0, (e->rect().top() - top0) / (h + Gap));
        for (int i = first; i < count(); ++i) {
            const QRect page(left, top0 + i * (h + Gap), w, h);
            if (page.top() > e->rect().bottom())
                break;
            if (!page.united(page.translated(3, 3)).intersects(e->rect()))
                continue;
            grey -= QRegion(page).united(page.translated(3, 3));
            inSight.append({i, page});
        }
    }
    for (const QRect& r : grey)
        p.fillRect(r, SurroundColor());
    for (const auto& [i, page] : inSight)
        for (const QRect& strip : QRegion(page.translated(3, 3)).subtracted(page))
            p.fillRect(strip & e->rect(), ShadowColor());
    for (const auto& [i, page] : inSight) {
        if (!page.intersects(e->rect()))
            continue;
        p.fillRect(page & e->rect(), Qt::white);
        try {
            pages_->layout().paintPage(p, pages_->page(i), QRectF(page.left(), page.top(), ps.width(), ps.height()),
                                       e->rect());
        } catch (const ReportError& err) {
            // Said once the painting is over: a message box does not open inside a paint event.
            const QString message = err.message();
            QMetaObject::invokeMethod(this, [this, message] { emit pageUnreadable(message); }, Qt::QueuedConnection);
        }
    }
}

// The page label keeps the width of one with seven-digit counts ("Page
// 8888888 of 8888888+", far more pages than a year's ledger gives), so the >
// and >| beside it stay under the mouse while the count grows. A longer one
// would still read whole: the label grows.
static int pageLabelWidth(const QFontMetrics& fm)
{
    int digit = 0;
    for (char16_t c = u'0'; c <= u'9'; ++c)
        digit = std::max(digit, fm.horizontalAdvance(QChar(c)));
    return std::max(110, fm.horizontalAdvance(QStringLiteral("Page  of +")) + 14 * digit + 8);
}

static QPushButton* toolButton(const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

ReportViewer::ReportViewer(QWidget* parent)
    : QWidget(parent)
{
    cmdPrint = toolButton(QStringLiteral("PRINT"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdExport = toolButton(QStringLiteral("SAVE AS PDF"), this);
    cmdExport->setObjectName(QStringLiteral("cmdExport"));
    cmdFirst = toolButton(QStringLiteral("|<"), this);
    cmdPrevious = toolButton(QStringLiteral("<"), this);
    cmdNext = toolButton(QStringLiteral(">"), this);
    cmdLast = toolButton(QStringLiteral(">|"), this);
    for (QPushButton* b : {cmdFirst, cmdPrevious, cmdNext, cmdLast})
        b->setFixedWidth(36);
    lblPage = new QLabel(this);
    lblPage->setMinimumWidth(pageLabelWidth(lblPage->fontMetrics()));
    lblPage->setAlignment(Qt::AlignCenter);
    cmbZoom = new QComboBox(this);
    cmbZoom->setEditable(true);
    cmbZoom->setInsertPolicy(QComboBox::NoInsert);
    for (int z : {25, 50, 75, 100, 125, 150, 200, 300, 400})
        cmbZoom->addItem(QStringLiteral("%1%").arg(z), z);
    cmbZoom->setToolTip(QStringLiteral("Zoom"));
    pageView = new ReportPageView(this);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(6, 4, 6, 4);
    bar->addWidget(cmdPrint);
    bar->addWidget(cmdExport);
    bar->addSpacing(16);
    bar->addWidget(cmdFirst);
    bar->addWidget(cmdPrevious);
    bar->addWidget(lblPage);
    bar->addWidget(cmdNext);
    bar->addWidget(cmdLast);
    bar->addSpacing(16);
    bar->addWidget(new QLabel(QStringLiteral("Zoom:"), this));
    bar->addWidget(cmbZoom);
    bar->addStretch(1);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addLayout(bar);
    lay->addWidget(pageView, 1);

    Events::of(cmdPrint)->Click = [this] { cmdPrint_Click(); };
    Events::of(cmdExport)->Click = [this] { cmdExport_Click(); };
    Events::of(cmdFirst)->Click = [this] { showPage(1); };
    Events::of(cmdPrevious)->Click = [this] { showPage(currentPage() - 1); };
    Events::of(cmdNext)->Click = [this] { showPage(currentPage() + 1); };
    Events::of(cmdLast)->Click = [this] { cmdLast_Click(); };
    connect(cmbZoom, &QComboBox::activated, this, [this](int i) { setManualZoom(cmbZoom->itemData(i).toInt()); });
    connect(cmbZoom->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        QString t = cmbZoom->currentText();
        t.remove(u'%');
        bool ok = false;
        const int z = t.trimmed().toInt(&ok);
        setManualZoom(ok ? z : zoom());
    });
    background_ = new QTimer(this);
    background_->setInterval(0);
    connect(background_, &QTimer::timeout, this, [this] { layOutInBackground(); });
    // The first slice comes after the painting, as an event of its own: a
    // timer started inside the painting came due before the events the
    // painting held back, and ran its slice in the same turn of the loop.
    connect(pageView, &ReportPageView::painted, this, [this] {
        if (awaitingPaint_)
            QMetaObject::invokeMethod(this, [this] { startBackgroundAfterPaint(); }, Qt::QueuedConnection);
    });
    connect(pageView, &ReportPageView::pageUnreadable, this, [this](const QString& message) {
        if (!failed_ && !pageUnreadableTold_) {
            pageUnreadableTold_ = true;
            MsgCritical(message);
        }
    });
    connect(pageView, &ReportPageView::currentPageChanged, this, [this] {
        // Scrolled onto the last page laid out: the next one is laid out
        // too. Not before the first painting, after which the rest is laid
        // out anyway: a page laid out then held the window's first showing.
        if (!allPagesLaidOut() && currentPage() >= pageCount())
            QMetaObject::invokeMethod(this, [this] {
                if (!busy_ && !awaitingPaint_)
                    layOutUpTo(pageCount() + 1);
            }, Qt::QueuedConnection);
        updatePageLabel();
    });

    auto shortcut = [this](const QKeySequence& k, std::function<void()> f) {
        auto* s = new QShortcut(k, this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, std::move(f));
    };
    shortcut(QKeySequence::Print, [this] { cmdPrint_Click(); });
    shortcut(QKeySequence::Save, [this] { cmdExport_Click(); });
    shortcut(QKeySequence::ZoomIn, [this] { setManualZoom(zoom() + 25); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { setManualZoom(zoom() + 25); });
    shortcut(QKeySequence::ZoomOut, [this] { setManualZoom(zoom() - 25); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { showPage(1); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_End), [this] { cmdLast_Click(); });
    updatePageLabel();
}

ReportViewer::~ReportViewer()
{
    // The view paints from the pages, which go first.
    pageView->setPages(nullptr);
}

namespace {
// How long the viewer lays out pages at a time while the user is not
// waiting for one: short enough that a key or a click is answered at once.
constexpr int SliceMs = 12;
// How long a print, a PDF or the last page works between two looks at the
// events: the window paints, and Cancel is answered, at once.
constexpr int StepMs = 20;
// How long the background layout waits for the window's first painting: a
// window never painted (hidden, minimised) has its pages laid out all the same.
constexpr int FirstPaintWaitMs = 250;
} // namespace

const ReportPages& ReportViewer::pages()
{
    layOutAllPages();
    return pagesLaidOut();
}

const ReportPages& ReportViewer::pagesLaidOut() const
{
    return stream_ ? stream_->pages() : none_;
}

int ReportViewer::pageCount() const
{
    return stream_ ? stream_->pageCount() : 0;
}

bool ReportViewer::allPagesLaidOut() const
{
    return !stream_ || stream_->done();
}

// Runs a part of the layout; a report whose rows cannot be read, or whose
// figures cannot be printed, stops it with a message, once: the layout goes
// no further after it, and nothing is read again.
bool ReportViewer::laidOut(const std::function<void()>& work, const std::function<void()>& beforeMessage)
{
    if (failed_)
        return false;
    QString message;
    try {
        work();
        return true;
    } catch (const DbError& e) {
        message = e.message();
    } catch (const ReportError& e) {
        message = e.message();
    }
    background_->stop();
    failed_ = true;
    if (beforeMessage)
        beforeMessage();
    MsgCritical(message);
    return false;
}

bool ReportViewer::layOutUpTo(int page)
{
    if (!stream_ || stream_->done() || page <= stream_->pageCount())
        return true;
    const bool ok = laidOut([&] { stream_->layOut(page); });
    refreshPages();
    return ok;
}

bool ReportViewer::layOutAllPages()
{
    if (!stream_ || stream_->done())
        return true;
    const bool ok = laidOut([&] { stream_->layOutAll(); });
    refreshPages();
    return ok;
}

void ReportViewer::layOutInBackground()
{
    if (!stream_ || stream_->done() || failed_) {
        background_->stop();
        return;
    }
    // A print or a PDF under way lays out the pages itself.
    if (busy_)
        return;
    laidOut([&] { stream_->layOut(std::numeric_limits<int>::max(), QDeadlineTimer(SliceMs)); });
    // Started again from now: a timer of the window that came due during
    // the slice runs before the next, where the timer's own due time, the
    // start of the slice, would put the next slice first.
    if (stream_->done())
        background_->stop();
    else if (!failed_)
        background_->start();
    refreshPages();
}

ReportViewer::Run ReportViewer::layOutAllShown(std::unique_ptr<TaskProgress>& progress, const QString& doing)
{
    const QScopedValueRollback<bool> busy(busy_, true);
    // The first step shows the window as it is now: a dialog closed over it
    // no longer covers it.
    if (!progress->step(doing + QStringLiteral("laying out page %L1").arg(pageCount() + 1), pageCount(), 0))
        return Run::Cancelled;
    while (stream_ && !stream_->done()) {
        if (!laidOut([&] { stream_->layOut(std::numeric_limits<int>::max(), QDeadlineTimer(StepMs)); },
                     [&] { progress.reset(); })) {
            refreshPages();
            return Run::Failed;
        }
        refreshPages();
        if (!progress->step(doing + QStringLiteral("laying out page %L1").arg(pageCount() + 1), pageCount(), 0))
            return Run::Cancelled;
    }
    return failed_ ? Run::Failed : Run::Done;
}

ReportViewer::Run ReportViewer::paintShown(ReportPaintRun& run, TaskProgress& progress, const QString& doing,
                                           QString* error)
{
    const QScopedValueRollback<bool> busy(busy_, true);
    while (!run.atEnd()) {
        const QDeadlineTimer slice(StepMs);
        do
            if (!run.paintNext(error))
                return Run::Failed;
        while (!run.atEnd() && !slice.hasExpired());
        if (!progress.step(doing + QStringLiteral("page %L1 of %L2").arg(run.painted()).arg(run.count()),
                           run.painted(), run.count()))
            return Run::Cancelled;
    }
    return Run::Done;
}

void ReportViewer::cmdLast_Click()
{
    if (busy_)
        return;
    if (stream_ && !stream_->done() && !failed_) {
        ViewerDialogs dialogs(this);
        std::unique_ptr<TaskProgress> progress = Seams::progress().begin(window()->windowTitle());
        if (layOutAllShown(progress, QStringLiteral("Going to the last page:\n")) == Run::Cancelled)
            return;
    }
    showPage(pageCount());
}

void ReportViewer::refreshPages()
{
    pageView->pagesAdded();
    updatePageLabel();
}

void ReportViewer::setReportStream(std::unique_ptr<Report> report, std::unique_ptr<ReportStream> stream)
{
    report_ = std::move(report);
    stream_ = std::move(stream);
    failed_ = false;
}

void ReportViewer::setReportSource(std::unique_ptr<Report> report)
{
    report_ = std::move(report);
    stream_.reset();
    failed_ = false;
}

void ReportViewer::ViewReport()
{
    if (!stream_ && report_) {
        try {
            stream_ = std::make_unique<ReportStream>(*report_);
        } catch (const ReportError& e) {
            MsgCritical(e.message());
        }
    }
    layOutUpTo(1);
    pageView->setPages(stream_.get());
    pageView->showPage(1);
    updatePageLabel();
    // The rest is laid out once the first page is on the screen: a slice
    // begun before the window's first painting (25 to 50 ms with the
    // fonts' first use) held the loop with it, and the slice after it too.
    if (!allPagesLaidOut() && !failed_) {
        awaitingPaint_ = true;
        QTimer::singleShot(FirstPaintWaitMs, this, [this] { startBackgroundAfterPaint(); });
    }
}

void ReportViewer::startBackgroundAfterPaint()
{
    if (!awaitingPaint_)
        return;
    awaitingPaint_ = false;
    if (!allPagesLaidOut() && !failed_)
        background_->start();
}

void ReportViewer::Zoom(int percent)
{
    const int fit = std::max(MinZoom, pageView->fitWidthZoom());
    setManualZoom(std::clamp(percent, MinZoom, fit));
}

int ReportViewer::zoom() const
{
    return pageView->zoom();
}

void ReportViewer::setManualZoom(int percent)
{
    pageView->setZoom(percent);
    cmbZoom->setEditText(QStringLiteral("%1%").arg(pageView->zoom()));
}

int ReportViewer::currentPage() const
{
    return pageView->currentPage();
}

void ReportViewer::showPage(int page)
{
    layOutUpTo(page);
    pageView->showPage(page);
    updatePageLabel();
}

void ReportViewer::updatePageLabel()
{
    const int n = pageCount();
    const bool more = !allPagesLaidOut();
    // Until the layout is done the count is of the pages laid out so far.
    lblPage->setText(n ? QStringLiteral("Page %1 of %2%3").arg(currentPage()).arg(n).arg(more ? QStringLiteral("+") : QString())
                       : QStringLiteral("No pages"));
    cmdFirst->setEnabled(n > 1);
    cmdPrevious->setEnabled(n > 1);
    cmdNext->setEnabled(n > 1 || (more && !failed_));
    cmdLast->setEnabled(n > 1 || (more && !failed_));
}


bool ReportViewer::cmdPrint_Click()
{
    if (busy_ || pageCount() == 0)
        return false;
    ViewerDialogs dialogs(this);
    if (failed_) {
        MsgCritical(QStringLiteral("The report could not be read, so it cannot be printed."));
        return false;
    }
    QPrinter& printer = ReportPrinter();
    printer.setDocName(window()->windowTitle());
    if (!Seams::printerDialog().choosePrinter(printer))
        return false;
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    const QString doing = toFile ? QStringLiteral("Printing the report to %1:\n").arg(QDir::toNativeSeparators(printer.outputFileName()))
                                 : QStringLiteral("Printing the report on %1:\n").arg(printer.printerName());
    std::unique_ptr<TaskProgress> progress = Seams::progress().begin(window()->windowTitle());
    // Every page is laid out and counted before the first is printed: a
    // print stopped then has given the printer nothing.
    if (layOutAllShown(progress, doing) != Run::Done)
        return false;
    QString error;
    ReportPrintRun job(*stream_, printer);
    Run run = Run::Failed;
    if (job.begin(&error)) {
        progress->setCancellable(job.stoppable());
        run = paintShown(job.pages(), *progress, doing + QStringLiteral("printing "), &error);
        if (run == Run::Done && !job.finish(&error))
            run = Run::Failed;
    }
    progress.reset();
    if (run == Run::Failed) {
        MsgCritical(QStringLiteral("The report could not be printed:\n%1").arg(error));
        return false;
    }
    return run == Run::Done;
}

bool ReportViewer::exportPdf(const QString& fileName, QString* error)
{
    if (busy_)
        return false;
    std::unique_ptr<TaskProgress> progress = Seams::progress().begin(window()->windowTitle());
    const QString doing = QStringLiteral("Saving the report as PDF in %1:\n").arg(QDir::toNativeSeparators(fileName));
    switch (layOutAllShown(progress, doing)) {
    case Run::Done: break;
    case Run::Cancelled:
        if (error)
            error->clear();
        return false;
    case Run::Failed:
        if (error)
            *error = QStringLiteral("the report's rows could not be read");
        return false;
    }
    if (!stream_)
        return none_.writePdf(fileName, window()->windowTitle(), error);
    ReportPdfFile pdf(fileName, window()->windowTitle(), stream_->layout());
    if (!pdf.open(error))
        return false;
    ReportPaintRun pages(*stream_, pdf.device());
    if (!pages.begin(error))
        return false;
    switch (paintShown(pages, *progress, doing + QStringLiteral("writing "), error)) {
    case Run::Done: break;
    case Run::Cancelled:
        if (error)
            error->clear();
        return false;
    case Run::Failed:
        return false;
    }
    return pages.finish(error) && pdf.commit(error);
}

bool ReportViewer::cmdExport_Click()
{
    if (busy_ || pageCount() == 0)
        return false;
    ViewerDialogs dialogs(this);
    if (failed_) {
        MsgCritical(QStringLiteral("The report could not be read, so it cannot be saved as PDF."));
        return false;
    }
    QString base = window()->windowTitle().trimmed();
    base.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9 _-]+")), QStringLiteral(" "));
    base = base.simplified();
    if (base.isEmpty())
        base = QStringLiteral("REPORT");
    QString file = Seams::fileDialog().saveFileName(QStringLiteral("SAVE AS PDF"), QStringLiteral("PDF files (*.pdf)"),
                                                    QDir::home().filePath(base + QStringLiteral(".pdf")));
    if (file.isEmpty())
        return false;
    if (QFileInfo(file).suffix().compare(QStringLiteral("pdf"), Qt::CaseInsensitive) != 0)
        file += QStringLiteral(".pdf");
    QString error;
    if (!exportPdf(file, &error)) {
        // Cancelled, or a reading that failed, which has said so.
        if (!error.isEmpty() && !failed_)
            MsgCritical(QStringLiteral("The report could not be saved as %1:\n%2").arg(QDir::toNativeSeparators(file), error));
        return false;
    }
    return true;
}

frmViewReport::frmViewReport(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("REPORT"));
    crViewer = new ReportViewer(this);
    crViewer->setObjectName(QStringLiteral("crViewer"));
    cmdPrintSetting = new QPushButton(QStringLiteral("PRINTER SETTING"), this);
    cmdPrintSetting->setObjectName(QStringLiteral("cmdPrintSetting"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(crViewer, 1);
    lay->addWidget(cmdPrintSetting);
    Events::of(cmdPrintSetting)->Click = [this] { cmdPrintSetting_Click(); };
    // Escape closes the viewer, as its close box does.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    Form_Load();
}

void frmViewReport::Form_Load()
{
    // Restored from maximised, the viewer spans the screen's width and its
    // height less 1200 twips (80 pixels), the button the viewer's width
    // beneath it. move() places the frame, title bar included, at the
    // screen's corner; the size is the inside of the frame.
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect g = s->availableGeometry();
    const int buttonHeight = cmdPrintSetting->sizeHint().height();
    const int height = std::min(g.height(), std::max(200, g.height() - 80) + buttonHeight);
    move(g.topLeft());
    resize(g.width(), height);
}

void frmViewReport::Show()
{
    if (QWidget* active = QApplication::activeWindow(); active && active != this)
        opener_ = active;
    showMaximized();
    raise();
    activateWindow();
}

void frmViewReport::closeEvent(QCloseEvent* e)
{
    QWidget::closeEvent(e);
    if (e->isAccepted() && isActiveWindow() && opener_ && opener_->isVisible())
        opener_->activateWindow();
}

void frmViewReport::cmdPrintSetting_Click()
{
    ViewerDialogs dialogs(this);
    Seams::printerDialog().choosePrinter(ReportPrinter());
}
