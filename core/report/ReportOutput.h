#pragma once
// A report's pages sent out one at a time: painted on a paged device (a
// printer, a PDF writer) by whoever drives the run, who may show how far it
// is and stop it between two pages; and the PDF file they are written to,
// which takes the chosen name only once it is complete.

#include "core/report/ReportLayout.h"

#include <QString>
#include <functional>
#include <memory>

class QIODevice;
class QPagedPaintDevice;
class QPainter;
class ReportStream;

class ReportPaintRun {
public:
    // Pages from..to (1-based; 0 for "all") of `count`, each taken from
    // pageAt (0-based) as it is painted, with the fonts and pictures of
    // `layout`.
    ReportPaintRun(const ReportPages& layout, int count, std::function<ReportPage(int)> pageAt,
                   QPagedPaintDevice& device, int from = 0, int to = 0);
    // Every page of a stream laid out whole (ReportStream::done).
    ReportPaintRun(const ReportStream& pages, QPagedPaintDevice& device, int from = 0, int to = 0);
    ~ReportPaintRun();
    ReportPaintRun(const ReportPaintRun&) = delete;
    ReportPaintRun& operator=(const ReportPaintRun&) = delete;

    // Opens the device; false with the reason when it cannot be painted on.
    bool begin(QString* error);
    // Paints the next page; false with the reason when it cannot (a page
    // that cannot be read back, a page the device will not start).
    bool paintNext(QString* error);
    bool atEnd() const { return next_ > to_; }
    int painted() const { return next_ - from_; }
    int count() const { return to_ - from_ + 1; }
    // Ends the device's output; false with the reason when it fails.
    bool finish(QString* error);
    // All of it at once: begin, every page, finish.
    bool paintAll(QString* error);

private:
    const ReportPages& layout_;
    std::function<ReportPage(int)> pageAt_;
    QPagedPaintDevice& device_;
    int from_ = 1, to_ = 0, next_ = 1;
    QRectF target_;
    std::unique_ptr<QPainter> painter_;
};

// A file given the chosen name only by commit(): a file given up before,
// or one that failed, leaves nothing behind, and a file of the chosen name
// stays as it was. It is written unnamed in the chosen folder where the
// file system allows, so that a workstation killed while writing leaves
// nothing there; elsewhere under a hidden part name beside the chosen one,
// which carries the host and the writer's process, and the next file of
// that name removes the parts of writers on this host no longer running.
// Either way the rename that ends it stays within one file system.
class ReportFileBeside {
public:
    explicit ReportFileBeside(const QString& fileName);
    // Removes the file written unless it was committed.
    ~ReportFileBeside();
    ReportFileBeside(const ReportFileBeside&) = delete;
    ReportFileBeside& operator=(const ReportFileBeside&) = delete;

    // Creates the file to write; false with the reason when the folder
    // cannot be written.
    bool open(QString* error);
    // A name it may be opened by meanwhile (a printer writes to a name).
    QString temporaryName() const;
    QIODevice& device();
    // Gives the file written the chosen name, replacing a file of that name
    // in one step; false with the reason (a write that failed among them).
    bool commit(QString* error);

    // Whether files are written unnamed where the file system allows (the
    // default); off, every file is written under its part name, as on a file
    // system without unnamed files.
    static void setUnnamedFiles(bool allowed);

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// A PDF file of a report's pages, given the chosen name only once it is
// complete (ReportFileBeside).
class ReportPdfFile {
public:
    ReportPdfFile(const QString& fileName, const QString& title, const ReportPages& layout);
    ~ReportPdfFile();
    ReportPdfFile(const ReportPdfFile&) = delete;
    ReportPdfFile& operator=(const ReportPdfFile&) = delete;

    // Opens the file to write; false with the reason.
    bool open(QString* error);
    // What the pages are painted on, once open.
    QPagedPaintDevice& device();
    // Once the painting is finished: the file takes the chosen name.
    bool commit(QString* error);

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};
