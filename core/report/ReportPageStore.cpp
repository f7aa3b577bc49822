/*
 * Keeps a layout's pages, with the fonts and pictures they refer to by index, and fills their
 * page-number texts as pages arrive. Once more pages than the spill threshold exist, each new page
 * is appended to a temporary file and its in-memory items emptied; page() reads such a page back
 * from its recorded offset. A page gets "of N" texts only after finish(): pages in memory are
 * refilled there, and spilled pages are filled when read back afterwards. wholePages() and take()
 * bring every spilled page back into memory.
 */
#include "core/report/ReportPageStore.h"

#include "core/report/ReportTextFit.h"

#include <QDataStream>

namespace ReportFormatting {

namespace {

QDataStream& operator<<(QDataStream& out, const ReportItem& it)
{
    // The field order must match operator>> exactly; the enums are written as single bytes.
    return out << quint8(it.kind) << quint8(it.align) << quint8(it.placeholder) << it.font << it.baseFont << it.color
               << it.fill << it.lineWidth << qint32(it.image) << it.rect << it.text << it.overflow;
}

QDataStream& operator>>(QDataStream& in, ReportItem& it)
{
    quint8 kind = 0, align = 0, placeholder = 0;
    // These defaults remain if the stream fails partway; the caller checks the stream status.
    qint32 image = -1;
    in >> kind >> align >> placeholder >> it.font >> it.baseFont >> it.color >> it.fill >> it.lineWidth >> image
        >> it.rect >> it.text >> it.overflow;
    it.kind = ReportItem::Kind(kind);
    it.align = ReportAlign(align);
    it.placeholder = ReportItem::Placeholder(placeholder);
    it.image = image;
    return in;
}

} // namespace

PageStore::PageStore(const Report& main, TextFitter& fitter) : main_(main), fitter_(fitter)
{
    out_.reportName = main_.name();
    out_.pageSize = main_.pageSize();
    out_.orientation = main_.orientation();
    out_.paper = main_.paperSize();
    out_.margins = main_.margins();
    // Font index 0 is a default font, present before any other is added.
    out_.fonts.append(ReportFont());
}

int PageStore::fontIndex(const ReportFont& f)
{
    // An equal font returns its existing index, so no font is stored twice.
    const int i = int(out_.fonts.indexOf(f));
    if (i >= 0)
        return i;
    out_.fonts.append(f);
    return int(out_.fonts.size()) - 1;
}

int PageStore::imageIndex(const QImage& img)
{
    // Pictures are matched by QImage cacheKey, so separately built images with equal pixels are
    // stored separately.
    const auto it = imageIndex_.constFind(img.cacheKey());
    if (it != imageIndex_.constEnd())
        return *it;
    out_.images.append(img);
    const int i = int(out_.images.size()) - 1;
    imageIndex_.insert(img.cacheKey(), i);
    return i;
}

void PageStore::add(ReportPage page)
{
    out_.pages.append(std::move(page));
    const int index = count() - 1;
    // A page is shown before the count of pages is known.
    fill(out_.pages[index], index, 0);
    // Example: after spillFrom(300), the page at index 300 makes count 301 > 300 and is written
    // out, while indexes 0..299 stay in memory.
    if (spillFrom_ >= 0 && count() > spillFrom_)
        spill(index);
}

void PageStore::finish()
{
    const int total = count();
    // A page in the file is filled as it is read back.
    for (int p = 0; p < total; ++p)
        if (size_t(p) >= spilled_.size() || spilled_[size_t(p)] < 0)
            fill(out_.pages[p], p, total);
    finished_ = true;
}

// The page numbers of a page, each fitted to its place once its text is
// known: shrunk if it must, and whatever still does not fit reported.
void PageStore::fill(ReportPage& page, int index, int total)
{
    for (ReportItem& it : page.items) {
        switch (it.placeholder) {
        case ReportItem::Placeholder::None: continue;
        case ReportItem::Placeholder::PageNumber: it.text = QString::number(index + 1); break;
        // Until finish() the total is 0, which shows as "?".
        case ReportItem::Placeholder::TotalPages: it.text = total ? QString::number(total) : QStringLiteral("?"); break;
        case ReportItem::Placeholder::PageNofM:
            it.text = total ? QStringLiteral("Page %1 of %2").arg(index + 1).arg(total)
                            : QStringLiteral("Page %1").arg(index + 1);
            break;
        }
        const ReportFont base = out_.fonts.at(it.baseFont);
        const Fitted fitted = fitter_.fitFigure(it.text, base, it.rect.width());
        // Reusing baseFont when fitting left the font unchanged avoids adding a font to the
        // layout.
        it.font = fitted.font == base ? it.baseFont : quint16(fontIndex(fitted.font));
        it.overflow = fitted.overflow;
    }
}

// A finished page goes to the temporary file and its items are let go; a
// page that cannot be written stays in memory, as every page did before.
void PageStore::spill(int index)
{
    // The file is created on the first spill; if it cannot be opened, spilling stops and this and
    // later pages stay in memory.
    if (!spillFile_) {
        spillFile_ = std::make_unique<QTemporaryFile>();
        if (!spillFile_->open()) {
            spillFrom_ = -1;
            spillFile_.reset();
            return;
        }
    }
    ReportPage& page = out_.pages[index];
    // Each page record (item count, then items) is appended at the end, and its start offset is
    // kept.
    const qint64 at = spillFile_->size();
    spillFile_->seek(at);
    QDataStream out(spillFile_.get());
    out << qint32(page.items.size());
    for (const ReportItem& it : std::as_const(page.items))
        out << it;
    // On failure spilling stops, but pages already written stay readable; this page keeps its
    // items because no offset was recorded.
    if (out.status() != QDataStream::Ok || !spillFile_->flush()) {
        spillFrom_ = -1;
        return;
    }
    if (spilled_.size() <= size_t(index))
        spilled_.resize(size_t(index) + 1, -1);
    spilled_[size_t(index)] = at;
    page.items = QList<ReportItem>();
}

ReportPage PageStore::page(int index)
{
    if (index < 0 || index >= count())
        return {};
    if (size_t(index) >= spilled_.size() || spilled_[size_t(index)] < 0)
        return out_.pages[index];
    ReportPage page;
    QDataStream in(spillFile_.get());
    qint32 items = 0;
    if (spillFile_->seek(spilled_[size_t(index)])) {
        in >> items;
        page.items.reserve(items);
        for (qint32 i = 0; i < items && in.status() == QDataStream::Ok; ++i) {
            ReportItem it;
            in >> it;
            page.items.append(it);
        }
    }
    // A short or failed read throws rather than returning a partial page.
    if (in.status() != QDataStream::Ok || page.items.size() != items)
        throw ReportError(QStringLiteral("Page %1 of the report %2 could not be read back from its temporary file %3.")
                              .arg(index + 1).arg(main_.name(), spillFile_->fileName()));
    // Stored texts were filled without the total, so they are filled again here.
    fill(page, index, finished_ ? count() : 0);
    return page;
}

const ReportPages& PageStore::wholePages()
{
    for (size_t i = 0; i < spilled_.size(); ++i)
        if (spilled_[i] >= 0) {
            out_.pages[int(i)] = page(int(i));
            // The page is back in memory, so its offset is cleared and page() no longer reads the
            // file.
            spilled_[i] = -1;
        }
    return out_;
}

ReportPages PageStore::take()
{
    wholePages();
    // After this the store's layout is moved-from.
    return std::move(out_);
}

} // namespace ReportFormatting
