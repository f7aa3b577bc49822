#include "core/report/ReportOutput.h"

#include "core/report/ReportStream.h"

#include "core/data/PartFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The hidden name a file is written under beside `target` where it cannot be
// written unnamed, and which an unnamed file takes on its way to its name:
// the host and the process say whose it is, so that the next file of that
// name can tell a writer that died from one still at work.
QString partPrefix(const QFileInfo& target)
{
    return QStringLiteral(".%1.%2.%3.")
        .arg(PartFileStem(target.fileName()), QSysInfo::machineHostName())
        .arg(QCoreApplication::applicationPid());
}

// Removes the part files of `target` left by writers on this host that are
// no longer running. A part of another host, of a process that may still
// run (another user's among them), or of a name not of this form is left.
void removeDeadParts(const QFileInfo& target)
{
    const QRegularExpression part(QStringLiteral("^\\.%1\\.%2\\.([1-9][0-9]{0,8})\\.[A-Za-z0-9]+\\.part$")
                                      .arg(QRegularExpression::escape(PartFileStem(target.fileName())),
                                           QRegularExpression::escape(QSysInfo::machineHostName())));
    QDirIterator it(target.absolutePath(), QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        const QRegularExpressionMatch m = part.match(it.fileName());
        if (!m.hasMatch())
            continue;
        const pid_t pid = pid_t(m.captured(1).toInt());
        if (pid != pid_t(QCoreApplication::applicationPid()) && ::kill(pid, 0) != 0 && errno == ESRCH)
            QFile::remove(it.filePath());
    }
}

std::atomic<bool> unnamedFiles{true};

} // namespace

void ReportFileBeside::setUnnamedFiles(bool allowed)
{
    unnamedFiles = allowed;
}

struct ReportFileBeside::Impl {
    ~Impl()
    {
        unnamed.close();
        if (descriptor >= 0)
            ::close(descriptor);
    }
    QString procName() const { return QStringLiteral("/proc/self/fd/%1").arg(descriptor); }

    QString fileName;
    // The file written unnamed, its descriptor ours and the file over it
    // what the caller writes into; or else the part file.
    int descriptor = -1;
    QFile unnamed;
    std::optional<QTemporaryFile> temporary;

    QFileDevice* file()
    {
        if (descriptor >= 0)
            return &unnamed;
        return temporary ? &*temporary : nullptr;
    }

    // An unnamed file in the folder, reachable by its name under /proc (the
    // printer opens it by that name, and the link that names it goes
    // through it); false, errno set, when the folder will not take one.
    bool openUnnamed(const QString& folder)
    {
#ifdef O_TMPFILE
        descriptor = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (descriptor < 0)
            return false;
        struct stat st;
        if (::stat(QFile::encodeName(procName()).constData(), &st) != 0
            || !unnamed.open(descriptor, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
            ::close(descriptor);
            descriptor = -1;
            errno = EOPNOTSUPP;
            return false;
        }
        return true;
#else
        Q_UNUSED(folder);
        errno = EOPNOTSUPP;
        return false;
#endif
    }

    // Links the unnamed file under a part name beside the chosen one; the
    // name it took, or empty with errno set.
    QString link(const QFileInfo& target)
    {
        static const char chars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        for (int tries = 0; tries < 100; ++tries) {
            QString name = partPrefix(target);
            for (int i = 0; i < 6; ++i)
                name += QLatin1Char(chars[QRandomGenerator::global()->bounded(int(sizeof chars - 1))]);
            const QString path = target.absoluteDir().filePath(name + QStringLiteral(".part"));
            if (::linkat(AT_FDCWD, QFile::encodeName(procName()).constData(), AT_FDCWD,
                         QFile::encodeName(path).constData(), AT_SYMLINK_FOLLOW) == 0)
                return path;
            if (errno != EEXIST)
                return {};
        }
        return {};
    }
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
            *error = QStringLiteral("cannot write in the folder %1: %2").arg(QDir::toNativeSeparators(folder.path()), why);
        d_->temporary.reset();
        return false;
    };
    if (target.isDir()) {
        if (error)
            *error = QStringLiteral("the name is a folder");
        return false;
    }
    if (!folder.exists()) {
        if (error)
            *error = QStringLiteral("the folder %1 does not exist").arg(QDir::toNativeSeparators(folder.path()));
        return false;
    }
    removeDeadParts(target);
    if (unnamedFiles) {
        if (d_->openUnnamed(folder.path()))
            return true;
        // A file system without unnamed files (or an older kernel) takes the part file.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return refuse(QString::fromLocal8Bit(std::strerror(errno)));
    }
    d_->temporary.emplace(folder.filePath(partPrefix(target) + QStringLiteral("XXXXXX.part")));
    if (!d_->temporary->open())
        return refuse(d_->temporary->errorString());
    // Asked its name, Qt's temporary file takes it now even where it began
    // unnamed, as a file system without unnamed files has it.
    d_->temporary->fileName();
    return true;
}

QString ReportFileBeside::temporaryName() const
{
    if (d_->descriptor >= 0)
        return d_->procName();
    return d_->temporary ? d_->temporary->fileName() : QString();
}

QIODevice& ReportFileBeside::device()
{
    return *d_->file();
}

bool ReportFileBeside::commit(QString* error)
{
    auto refuse = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    QFileDevice* file = d_->file();
    if (!file)
        return refuse(QStringLiteral("the file was not written"));
    if (file->isOpen() && !file->flush())
        return refuse(file->errorString());
    if (file->error() != QFileDevice::NoError)
        return refuse(file->errorString());
    // The file written is its owner's alone; the report takes the
    // permissions of the file it replaces, or those of any new file.
    const QFileInfo target(QFileInfo(d_->fileName).absoluteFilePath());
    if (!file->setPermissions(target.exists() ? target.permissions() : newFilePermissions()))
        return refuse(file->errorString());
    auto naming = [](const QString& why) {
        return QStringLiteral("the file could not be given its name: %1").arg(why);
    };
    // An unnamed file cannot replace one: it is linked under its part name
    // first, then renamed over the chosen name as a part file is.
    const QString written = d_->descriptor >= 0 ? d_->link(target) : d_->temporary->fileName();
    if (written.isEmpty())
        return refuse(naming(QString::fromLocal8Bit(std::strerror(errno))));
    // rename() replaces a file of the chosen name in one step.
    if (std::rename(QFile::encodeName(written).constData(), QFile::encodeName(target.filePath()).constData()) != 0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        if (d_->descriptor >= 0)
            QFile::remove(written);
        return refuse(naming(why));
    }
    if (d_->temporary)
        d_->temporary->setAutoRemove(false);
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
