#include "core/report/ReportOutput.h"

#include "core/report/ReportStream.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

ReportPaintRun::ReportPaintRun(const ReportPages& layout, int count, std::function<ReportPage(int)> pageAt,
                               QPagedPaintDevice& device, int from, int to)
    : layout_(layout), pageAt_(std::move(pageAt)), device_(device)
{
    from_ = std::max(1, from);
    to_ = to < 1 || to > count ? count : to;
    next_ = from_;
}

ReportPaintRun::ReportPaintRun(const ReportStream& pages, QPagedPaintDevice& device, int from, int to)
    : ReportPaintRun(pages.layout(), pages.pageCount(), [&pages](int i) { return pages.page(i); }, device, from, to)
{
}

ReportPaintRun::~ReportPaintRun() = default;

bool ReportPaintRun::begin(QString* error)
{
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(&device_)) {
        painter_.reset();
        if (error)
            *error = QStringLiteral("The printer or file could not be opened for writing.");
        return false;
    }
    const QSizeF paper = layout_.paper;
    const QRectF full = device_.pageLayout().fullRectPixels(device_.logicalDpiX());
    const double scale = std::min(full.width() / paper.width(), full.height() / paper.height());
    target_ = QRectF(0, 0, paper.width() * scale, paper.height() * scale);
    return true;
}

bool ReportPaintRun::paintNext(QString* error)
{
    if (!painter_ || atEnd())
        return false;
    if (next_ > from_ && !device_.newPage()) {
        if (error)
            *error = QStringLiteral("A new page could not be started.");
        return false;
    }
    try {
        // One page at a time: a page read back from its file is let go once painted.
        layout_.paintPage(*painter_, pageAt_(next_ - 1), target_);
    } catch (const ReportError& e) {
        if (error)
            *error = e.message();
        return false;
    }
    ++next_;
    return true;
}

bool ReportPaintRun::finish(QString* error)
{
    if (!painter_)
        return false;
    const bool ended = painter_->end();
    painter_.reset();
    if (!ended && error)
        *error = QStringLiteral("The output could not be finished.");
    return ended;
}

bool ReportPaintRun::paintAll(QString* error)
{
    if (!begin(error))
        return false;
    while (!atEnd())
        if (!paintNext(error)) {
            painter_->end();
            painter_.reset();
            return false;
        }
    return finish(error);
}

namespace {

// What a file made by this process gets: read and write for all, less the
// process's umask (read from the kernel's status of the process, since
// setting the mask to read it would change it for every thread meanwhile).
QFileDevice::Permissions newFilePermissions()
{
    unsigned mask = 022;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly | QIODevice::Text)) {
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const unsigned read = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    mask = read;
                break;
            }
        }
    }
    const unsigned mode = 0666 & ~mask;
    QFileDevice::Permissions p;
    if (mode & 0400) p |= QFileDevice::ReadOwner | QFileDevice::ReadUser;
    if (mode & 0200) p |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
    if (mode & 0040) p |= QFileDevice::ReadGroup;
    if (mode & 0020) p |= QFileDevice::WriteGroup;
    if (mode & 0004) p |= QFileDevice::ReadOther;
    if (mode & 0002) p |= QFileDevice::WriteOther;
    return p;
}

} // namespace

struct ReportFileBeside::Impl {
    QString fileName;
    std::optional<QTemporaryFile> temporary;
};

ReportFileBeside::ReportFileBeside(const QString& fileName) : d_(std::make_unique<Impl>())
{
    d_->fileName = fileName;
}

ReportFileBeside::~ReportFileBeside() = default;

bool ReportFileBeside::open(QString* error)
{
    const QFileInfo target(d_->fileName);
    const QDir folder = target.absoluteDir();
    auto refuse = [&](const QString& why) {
        if (error)
            *error = why;
        d_->temporary.reset();
        return false;
    };
    if (target.isDir())
        return refuse(QStringLiteral("the name is a folder"));
    if (!folder.exists())
        return refuse(QStringLiteral("the folder %1 does not exist").arg(QDir::toNativeSeparators(folder.path())));
    d_->temporary.emplace(folder.filePath(QStringLiteral(".%1.XXXXXX.part").arg(target.fileName())));
    if (!d_->temporary->open())
        return refuse(QStringLiteral("cannot write in the folder %1: %2")
                          .arg(QDir::toNativeSeparators(folder.path()), d_->temporary->errorString()));
    return true;
}

QString ReportFileBeside::temporaryName() const
{
    return d_->temporary ? d_->temporary->fileName() : QString();
}

QIODevice& ReportFileBeside::device()
{
    return *d_->temporary;
}

bool ReportFileBeside::commit(QString* error)
{
    auto refuse = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!d_->temporary)
        return refuse(QStringLiteral("the file was not written"));
    QTemporaryFile& t = *d_->temporary;
    if (t.isOpen() && !t.flush())
        return refuse(t.errorString());
    if (t.error() != QFileDevice::NoError)
        return refuse(t.errorString());
    // The temporary file is its owner's alone; the report takes the
    // permissions of the file it replaces, or those of any new file.
    const QString target = QFileInfo(d_->fileName).absoluteFilePath();
    const QFileInfo replaced(target);
    if (!t.setPermissions(replaced.exists() ? replaced.permissions() : newFilePermissions()))
        return refuse(t.errorString());
    // rename() replaces a file of the chosen name in one step.
    if (std::rename(QFile::encodeName(t.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
        return refuse(QStringLiteral("the file could not be given its name: %1")
                          .arg(QString::fromLocal8Bit(std::strerror(errno))));
    t.setAutoRemove(false);
    return true;
}

struct ReportPdfFile::Impl {
    Impl(const QString& fileName, const QString& title, const ReportPages& layout)
        : file(fileName), title(title), pageLayout(layout.pageSize, layout.orientation, QMarginsF(0, 0, 0, 0))
    {
    }
    ReportFileBeside file;
    QString title;
    QPageLayout pageLayout;
    std::optional<QPdfWriter> writer;
};

ReportPdfFile::ReportPdfFile(const QString& fileName, const QString& title, const ReportPages& layout)
    : d_(std::make_unique<Impl>(fileName, title, layout))
{
}

ReportPdfFile::~ReportPdfFile()
{
    // The writer goes before the file it writes into.
    d_->writer.reset();
}

bool ReportPdfFile::open(QString* error)
{
    if (!d_->file.open(error))
        return false;
    d_->writer.emplace(&d_->file.device());
    d_->writer->setTitle(d_->title);
    d_->writer->setCreator(QStringLiteral("Korvant"));
    d_->writer->setPageLayout(d_->pageLayout);
    return true;
}

QPagedPaintDevice& ReportPdfFile::device()
{
    return *d_->writer;
}

bool ReportPdfFile::commit(QString* error)
{
    d_->writer.reset();
    return d_->file.commit(error);
}
