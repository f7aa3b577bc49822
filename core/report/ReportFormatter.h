#pragma once
// The formatter behind Report::format() and ReportStream: it emits a
// report's sections as bands, one per row, and places them on pages. Only
// the report engine's own files include this header.

#include "core/report/ReportLayout.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QTemporaryFile>
#include <functional>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace ReportFormatting {

constexpr double Far = 1e12;

__extension__ typedef __int128 Wide;   // room for any sum of 64-bit figures

// What the parts of a report read in turn before one part add up to, for
// the summaries of the whole report (ReportStream): sums and counts, and
// the least or greatest value where one was seen.
struct Carried {
    std::unordered_map<const ReportObject*, Wide> sums;
    std::unordered_map<const ReportObject*, qint64> best;
    // The same for the summaries of the groups a part goes on with
    // (RowSet::continued), over their rows in the parts before.
    std::unordered_map<const ReportObject*, Wide> groupSums;
    std::unordered_map<const ReportObject*, qint64> groupBest;
};

// The level a summary adds up in its section: its own scope, or the
// section's group (0, the whole report, outside group sections).
int summaryLevel(const ReportObject& o, const ReportSection& s);

// The rows one report (or one printing of a sub-report) goes through, in order.
struct RowSet {
    const Report* report = nullptr;
    // The rows: the report's own, or a part of them read in turn (which
    // the set then keeps alive).
    const ReportTable* table = nullptr;
    std::shared_ptr<const ReportTable> owned;
    std::vector<int> rows;
    // Prefix sums of summary objects over rows: sum[i] covers rows [0, i).
    mutable std::unordered_map<const ReportObject*, std::vector<qint64>> prefix;
    // The same in 128 bits, for an object whose running sum passes 64 bits
    // somewhere (a total of such a part then needs the wider sums).
    mutable std::unordered_map<const ReportObject*, std::vector<Wide>> widePrefix;
    // A part of the main report's rows read in turn: what the parts before
    // it add up to; how many group levels, from the outermost, its first
    // row goes on with from the part before (no header for them here), and
    // how many its last row's groups go on in the part after (no footer
    // for them here).
    std::shared_ptr<const Carried> carried;
    int continued = 0;
    int continues = 0;
};
using RowSetPtr = std::shared_ptr<const RowSet>;

struct Range {
    int begin = 0;
    int end = 0;
};

// One band of the body: a section (or the part of one above or below its
// sub-report) formatted for one row, or a marker of the repeated headers.
struct Band {
    enum class Kind { Section, PushRepeat, PopRepeat };
    Kind kind = Kind::Section;
    const ReportSection* section = nullptr;
    RowSetPtr set;
    int pos = -1;                    // current row, index into set->rows
    int mainPos = -1;                // the main report's current row
    RowSetPtr mainSet;               // the main report's rows mainPos is in
    std::vector<Range> ranges;       // per group level; 0 is the whole set
    double x = 0;                    // a sub-report's offset from the margin
    double lo = -Far, hi = Far;      // objects whose top lies in [lo, hi)
    double origin = 0;               // the section y placed at the band's top
    double height = 0;
    double growAt = Far, grow = 0;   // objects at or below growAt move down by grow
    ReportArea hostArea = ReportArea::Detail;
    bool inSubreport = false;
    bool breakBefore = false, breakAfter = false, keepWithNext = false, keepWithPrevious = false;
    std::shared_ptr<std::vector<Band>> repeat;
};

// The walk through one report's rows that emits their bands. It may stop
// after any row and go on later, so a report read whole is laid out a few
// rows at a time; the group keys are worked out only as far as the walk
// has looked ahead (to the end of the groups it is in).
struct RowWalk {
    const Report* report = nullptr;
    RowSetPtr set;
    double x = 0;
    std::optional<ReportArea> host;
    int mainPos = -1;
    int n = 0, levels = 0;
    int known = 0;                          // rows whose keys are known
    std::vector<QVariant> keys;             // known * levels
    std::vector<int> change;                // the outermost level that changes at each known row
    bool hides = false;                     // a group prints only with its detail
    std::vector<int> printedBefore;         // known + 1 counts, when hides
    std::vector<Range> ranges;
    int hiddenLevel = 0, hiddenEnd = 0;     // a group that prints no detail, and the row after it
    int next = 0;                           // the next row to emit
};

// A 1200 dpi image, the device every text is measured on.
QImage referenceDevice();
// A report font at a size in points (the layout's and the painter's alike).
QFont makeFont(const ReportFont& f, double pointSize);

// Paints pages one at a time, each taken from pageAt (0-based), on a paged
// device (ReportPages::paintAll).
bool paintPages(const ReportPages& layout, int count, const std::function<ReportPage(int)>& pageAt,
                QPagedPaintDevice& device, int from, int to, QString* error);

// What a text becomes on paper: the type it prints in and its lines (more
// than one where it wraps). Overflow: a figure that had to wrap, or a line
// wider than its column even so.
struct Fitted {
    ReportFont font;
    QStringList lines;
    bool overflow = false;
};

class Formatter {
public:
    explicit Formatter(const Report& r) : main_(r) {}
    ~Formatter();
    ReportPages run();

    // A report read whole, laid out a few rows at a time: begin(), then
    // step() until it says the layout is done. Page placeholders read
    // "Page 3" until then and "Page 3 of 40" after, as a stream's.
    void begin();
    bool step(int rows);
    // Linked rows read in turn are let go once the layout is done.
    void finishReadingWhenDone(bool on) { finishReaders_ = on; }

    // A report laid out as its rows arrive, in parts that each end with a
    // whole outermost group, already in the report's order of groups: a
    // part is given (streamPart), then laid out a few rows at a time
    // (streamStep, true once the part is), before the next is given.
    void streamBegin();
    void streamPart(std::shared_ptr<const ReportTable> part, int continues = 0);
    bool streamStep(int rows);
    void streamEnd();
    bool done() const { return done_; }
    const ReportPages& pages() const { return out_; }

    // Pages from `keep` on are written to a temporary file as they are
    // finished and let go, so the memory a long layout takes stays flat.
    void spillFrom(int keep) { spillFrom_ = keep; }
    int pageCount() const { return int(out_.pages.size()); }
    // A page, read back from the file when it was written there, with its
    // placeholders as the count known so far fills them. Throws ReportError
    // when it cannot be read back.
    ReportPage page(int index);
    // Every page held in memory again (read back from the file).
    const ReportPages& wholePages();

private:
    const std::vector<int>& ordered(const Report& r);
    void emitReport(const Report& r, const RowSetPtr& set, double x, std::optional<ReportArea> host, int mainPos);
    void emitArea(const Report& r, ReportArea area, const RowSetPtr& set, double x, std::optional<ReportArea> host,
                  int mainPos);
    void emitRows(const Report& r, const RowSetPtr& set, double x, std::optional<ReportArea> host, int mainPos);
    RowWalk startWalk(const Report& r, const RowSetPtr& set, double x, std::optional<ReportArea> host, int mainPos);
    void learnRows(RowWalk& w, int upTo);
    int changeAt(RowWalk& w, int i);
    // Emits up to `count` more rows; true once every row is emitted.
    bool walk(RowWalk& w, int count);
    void emitSection(const ReportSection& s, const RowSetPtr& set, int pos, const std::vector<Range>& ranges,
                     double x, ReportArea host, int mainPos);
    RowSetPtr linkedRows(const Report& sub, const ReportObject& obj, const RowSetPtr& hostSet, int pos,
                         const std::vector<Range>& ranges, const ReportSection& host);
    RowSetPtr lazyLinkedRows(const Report& sub, const ReportObject& obj, const RowSetPtr& hostSet, int pos);
    void measureGrowth(Band& b, const ReportContext& ctx);
    void placeBand(const Band& b, double y, int pageNumber, ReportPage& page);
    void placeAcrossPages(const Band& b);

    // Pagination, resumable: paginate() places the bands emitted so far and
    // stops (false) before a band whose keep-together look-ahead reaches
    // past them, unless no more will come.
    void beginPages();
    bool paginate(bool final);
    void finishPages();
    Band pageBand(const ReportSection* s, const Band* near) const;
    void startPage(const Band* opening);
    void endPage();
    void fillPlaceholders(int from, int to, int total);
    void fillPage(ReportPage& page, int index, int total);
    void spill(int index);
    void finishReading();
    void trimBands();
    Band& bandAt(size_t k) { return bands_[k - base_]; }
    size_t bandEnd() const { return base_ + bands_.size(); }
    void initOutput();

    ReportContext contextOf(const Band& b, int pageNumber) const;
    QString valueText(const ReportObject& o, const Band& b, const ReportContext& ctx,
                      ReportItem::Placeholder* placeholder) const;
    qint64 summaryValue(const ReportObject& o, const Band& b) const;
    Wide rangeSum(const ReportObject& o, const RowSet& set, Range rg) const;
    std::optional<qint64> rangeBest(const ReportObject& o, const RowSet& set, Range rg) const;
    std::shared_ptr<const Carried> carryPast(const RowSet& part, int levelsGoOn) const;
    QString formatMoney(const ReportObject& o, Money m) const;
    QString formatValue(const ReportObject& o, const QVariant& v) const;
    const QFontMetricsF& metricsOf(const ReportFont& f);
    double advance(const QString& text, const ReportFont& f);
    qsizetype fittingStart(QStringView s, const ReportFont& f, double width);
    QStringList wrap(const QString& text, const ReportFont& f, double width);
    Fitted fit(const QString& text, const ReportObject& o);
    void refit(ReportItem& item);
    int fontIndex(const ReportFont& f);
    int imageIndex(const QImage& img);

    const Report& main_;
    ReportPages out_;
    RowSetPtr mainSet_;
    // Bands by their index from the start; in a stream those placed on
    // finished pages are let go (base_ is the index of the first kept).
    std::deque<Band> bands_;
    size_t base_ = 0;
    bool streaming_ = false;
    // The summaries of the whole report, added up part by part when its
    // rows are read in turn.
    std::vector<std::pair<const ReportObject*, const ReportSection*>> wholeSummaries_;
    std::vector<std::pair<const ReportObject*, int>> groupSummaries_;   // and their level
    int nextContinued_ = 0;              // the levels the next part goes on with
    bool headerDone_ = false;
    bool done_ = false;
    std::unique_ptr<RowWalk> walk_;      // the main rows of a report read whole, or of the part read last

    // A linked sub-report read in turn: the rows of the host rows from `from`
    // to `to` of one host set, by their link key.
    struct LazyLinks {
        const RowSet* hostSet = nullptr;
        int from = 0, to = 0;
        QHash<QString, RowSetPtr> byKey;
    };
    std::unordered_map<const ReportObject*, LazyLinks> lazy_;
    bool finishReaders_ = false;

    // Pages written to the temporary file: their offsets, -1 for one in memory.
    int spillFrom_ = -1;
    std::unique_ptr<QTemporaryFile> spillFile_;
    std::vector<qint64> spilled_;

    struct Placed {
        size_t index;                 // the band
        qsizetype items;              // the page's items before it
    };
    size_t next_ = 0;                 // the next band to place
    QList<ReportSection*> headers_, footers_;
    double top_ = 0, bottom_ = 0, bodyBottom_ = 0;
    std::vector<std::shared_ptr<std::vector<Band>>> repeat_;
    ReportPage page_;
    bool open_ = false, hasBody_ = false, pendingBreak_ = false;
    double y_ = 0;
    static constexpr size_t None = size_t(-1);
    size_t last_ = None;              // the band placed last
    std::vector<Placed> placed_;      // the bands of the page's body
    QHash<const Report*, std::shared_ptr<std::vector<int>>> ordered_;
    // A linked sub-report's ordered rows by their link key (positions in
    // its ordered rows, ascending), built once per sub-report object.
    std::unordered_map<const ReportObject*, QHash<QString, std::vector<int>>> linkIndex_;
    QHash<qint64, int> imageIndex_;
    QImage reference_ = referenceDevice();
    std::map<std::tuple<double, bool, bool>, std::unique_ptr<QFontMetricsF>> metrics_;
};

} // namespace ReportFormatting
