#pragma once
// The finished pages of a layout: held in memory, or, past the first few
// hundred, written to a temporary file as they are finished and read back
// one at a time, so a long report takes the memory of a few pages. Their
// page numbers are filled as far as the count of pages is known. Only the
// report engine's own files include this header.

#include "core/report/ReportLayout.h"

#include <QHash>
#include <QTemporaryFile>
#include <memory>
#include <vector>

namespace ReportFormatting {

class TextFitter;

class PageStore {
public:
    PageStore(const Report& main, TextFitter& fitter);

    // Pages from the keep-th on are written to the file as they are finished.
    void spillFrom(int keep) { spillFrom_ = keep; }

    // The layout: paper, fonts, pictures, and the pages held in memory (a
    // page in the file is one without items there).
    const ReportPages& layout() const { return out_; }
    int count() const { return int(out_.pages.size()); }
    // The index of a font or a picture in the layout, added once.
    int fontIndex(const ReportFont& f);
    int imageIndex(const QImage& img);

    // A finished page: its page numbers filled as far as the count is known
    // ("Page 3"), kept in memory or written to the file.
    void add(ReportPage page);
    // Every page is in: their page numbers name the count ("Page 3 of 40").
    void finish();
    bool finished() const { return finished_; }

    // A page, read back from the file when it was written there, with its
    // page numbers as the count known so far fills them. Throws ReportError
    // when it cannot be read back.
    ReportPage page(int index);
    // Every page held in memory again (read back from the file).
    const ReportPages& wholePages();
    // The layout with every page, taken out of the store.
    ReportPages take();

private:
    void fill(ReportPage& page, int index, int total);
    void spill(int index);

    const Report& main_;
    TextFitter& fitter_;
    ReportPages out_;
    QHash<qint64, int> imageIndex_;
    bool finished_ = false;
    // Pages written to the temporary file: their offsets, -1 for one in memory.
    int spillFrom_ = -1;
    std::unique_ptr<QTemporaryFile> spillFile_;
    std::vector<qint64> spilled_;
};

} // namespace ReportFormatting
