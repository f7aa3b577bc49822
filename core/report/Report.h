#pragma once
// Report objects: the definitions through which every printed output of the
// program is produced. A Report holds its layout (sections with their
// objects, groups, sort order, sub-reports, format handlers) and, once bound,
// its rows, its text objects' texts and its record selection. format() lays
// it out into pages (core/report/ReportLayout.h), which the viewer shows and which
// the printer and the PDF writer paint, so every output shows the same pages.
//
// Sections, in the order they print:
//   ReportHeader   once, at the start
//   PageHeader     at the top of every page
//   GroupHeader n  when a group of level n begins (1 is the outermost)
//   Detail         once per row
//   GroupFooter n  when a group of level n ends
//   ReportFooter   once, at the end
//   PageFooter     at the foot of every page
// An area may hold several sections (ReportHeaderSection1, ...Section2),
// printed in the order they were added. Coordinates are points (1/72 inch),
// measured from a section's top-left corner at the left margin.
//
// A sub-report is a report of its own (own sections, groups, data source,
// text objects and handlers) placed in a section of its host by a sub-report
// object. Where the host section is formatted, the sub-report prints its
// rows: all of them, or with links, only those whose link fields equal the
// host's fields on the host rows in scope (the current row in a detail
// section, the group's rows in a group section, every row in a report
// header or footer). Sections below the sub-report object move down as it
// grows. Page sections of a sub-report are not printed.
//
// A definition is built once per launch (reports/ReportDefinitions.h) and
// never shared: each viewer owns its instance.

#include "core/report/ReportFilter.h"
#include "core/report/ReportTable.h"

#include <QColor>
#include <QDate>
#include <QHash>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Report;
class ReportPages;

enum class ReportArea { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, ReportFooter, PageFooter };
enum class ReportAlign : quint8 { Left, Center, Right };

// What conditions, formulas and format handlers see of the section being formatted.
struct ReportContext {
    // The current row: the detail row; a group's first row in its header and
    // its last in its footer; on a page section the first (header) or last
    // (footer) row of the page. Invalid where there is none.
    ReportRow row;
    // The page being formatted; 0 while the body is being laid out.
    int pageNumber = 0;
    // The area of the main report that the formatted band belongs to (for a
    // page section: the area of the page's first band). A sub-report printed
    // in the report footer has ReportFooter here.
    ReportArea hostArea = ReportArea::Detail;
    // Whether the band belongs to a sub-report (for a page section: the
    // page's first band).
    bool inSubreport = false;
};

struct ReportFont {
    double size = 8.5;
    bool bold = false;
    bool italic = false;
    bool operator==(const ReportFont&) const = default;
};

class ReportObject {
public:
    enum class Kind { Text, Field, Formula, Summary, Special, Line, Box, Picture, Subreport };
    enum class Format { Text, Date, Money, Number };
    enum class Special { PageNumber, TotalPages, PageNofM, PrintDate };
    enum class SummaryOp { Sum, Count, Minimum, Maximum, RunningSum };
    struct Link {
        QString hostField;
        QString subField;
    };
    using Formula = std::function<QString(const ReportRow&)>;
    using Condition = std::function<bool(const ReportContext&)>;
    using RowCondition = std::function<bool(const ReportRow&)>;

    ReportObject(Kind kind, const QString& name, const QRectF& rect) : kind_(kind), name_(name), rect_(rect) {}

    // Appearance.
    ReportObject& align(ReportAlign a) { align_ = a; return *this; }
    ReportObject& left() { return align(ReportAlign::Left); }
    ReportObject& center() { return align(ReportAlign::Center); }
    ReportObject& right() { return align(ReportAlign::Right); }
    ReportObject& font(double size, bool bold = false, bool italic = false) { font_ = {size, bold, italic}; return *this; }
    ReportObject& bold(bool on = true) { font_.bold = on; return *this; }
    ReportObject& italic(bool on = true) { font_.italic = on; return *this; }
    ReportObject& size(double pt) { font_.size = pt; return *this; }
    ReportObject& color(const QColor& c) { color_ = c; return *this; }
    // Boxes: the fill; lines and boxes: the pen width in points (0: no border).
    ReportObject& fill(const QColor& c) { fill_ = c; return *this; }
    ReportObject& lineWidth(double pt) { lineWidth_ = pt; return *this; }

    // Value formats of fields and summaries.
    ReportObject& asText() { format_ = Format::Text; return *this; }
    ReportObject& asDate() { format_ = Format::Date; return *this; }
    ReportObject& asNumber() { format_ = Format::Number; align_ = ReportAlign::Right; return *this; }
    // Amounts: fixed decimals with thousands separators, right aligned.
    ReportObject& asMoney(int decimals = 2) { format_ = Format::Money; decimals_ = decimals; align_ = ReportAlign::Right; return *this; }
    // Amounts shown without sign and followed by " Dr" (above 0) or " Cr" (below 0).
    ReportObject& drCr(bool on = true) { drCr_ = on; return *this; }
    ReportObject& blankWhenZero(bool on = true) { blankWhenZero_ = on; return *this; }
    ReportObject& grouping(bool on) { grouping_ = on; return *this; }

    // A text that does not fit its width wraps onto further lines and the
    // section grows (objects below it move down). Without it the text is set
    // in smaller type until it fits, and wraps so only where even its
    // smallest type does not; no text is ever cut.
    ReportObject& canGrow(bool on = true) { canGrow_ = on; return *this; }
    ReportObject& suppressIf(Condition c) { suppressIf_ = std::move(c); return *this; }

    // Summaries: which rows count (default all) and over which group level
    // (default the section's own: its group in a group section, the whole
    // report elsewhere; 0 is the whole report).
    ReportObject& when(RowCondition c) { when_ = std::move(c); return *this; }
    ReportObject& scope(int groupLevel) { scope_ = groupLevel; return *this; }
    // A summary of amounts printed as words of its total (a profit or a
    // loss) rather than as the figure.
    using AmountWording = std::function<QString(Money)>;
    ReportObject& wording(AmountWording w) { wording_ = std::move(w); return *this; }

    // Sub-report objects: the fields that tie the sub-report's rows to the host's.
    ReportObject& link(const QString& hostField, const QString& subField) { links_.append({hostField, subField}); return *this; }

    Kind kind() const { return kind_; }
    const QString& name() const { return name_; }
    const QRectF& rect() const { return rect_; }
    ReportAlign alignment() const { return align_; }
    const ReportFont& reportFont() const { return font_; }
    const QColor& penColor() const { return color_; }
    const QColor& fillColor() const { return fill_; }
    double penWidth() const { return lineWidth_; }
    Format format() const { return format_; }
    int decimals() const { return decimals_; }
    bool isDrCr() const { return drCr_; }
    bool isBlankWhenZero() const { return blankWhenZero_; }
    bool hasGrouping() const { return grouping_; }
    bool grows() const { return canGrow_; }
    const Condition& suppressCondition() const { return suppressIf_; }
    const RowCondition& summaryCondition() const { return when_; }
    int summaryScope() const { return scope_; }
    const AmountWording& amountWording() const { return wording_; }
    const QList<Link>& links() const { return links_; }

    // Text objects: the design text, replaced by SetText.
    QString text;
    // Fields and summaries: the field of the data source.
    QString field;
    Formula formula;
    SummaryOp summaryOp = SummaryOp::Sum;
    Special special = Special::PageNumber;
    // Pictures: what the layout shows when no format handler sets one.
    QImage picture;

private:
    Kind kind_;
    QString name_;
    QRectF rect_;
    ReportAlign align_ = ReportAlign::Left;
    ReportFont font_;
    QColor color_ = Qt::black;
    QColor fill_;
    double lineWidth_ = 0.5;
    Format format_ = Format::Text;
    int decimals_ = 2;
    bool drCr_ = false;
    bool blankWhenZero_ = false;
    bool grouping_ = true;
    bool canGrow_ = false;
    Condition suppressIf_;
    RowCondition when_;
    int scope_ = -1;
    AmountWording wording_;
    QList<Link> links_;
};

class ReportSection {
public:
    ReportSection(Report* owner, ReportArea area, const QString& name, int groupLevel, double height)
        : owner_(owner), area_(area), name_(name), groupLevel_(groupLevel), height_(height) {}
    ReportSection(const ReportSection&) = delete;
    ReportSection& operator=(const ReportSection&) = delete;

    Report& report() const { return *owner_; }
    ReportArea area() const { return area_; }
    const QString& name() const { return name_; }
    int groupLevel() const { return groupLevel_; }
    double height() const { return height_; }

    ReportSection& setHeight(double pt) { height_ = pt; return *this; }
    ReportSection& newPageBefore(bool on = true) { newPageBefore_ = on; return *this; }
    ReportSection& newPageAfter(bool on = true) { newPageAfter_ = on; return *this; }
    // Moves to a new page together with the band that follows (group headers do by default).
    ReportSection& keepWithNext(bool on = true) { keepWithNext_ = on; return *this; }
    // Takes the detail line before it along to a new page rather than
    // starting a page alone (group footers do by default).
    ReportSection& keepWithPrevious(bool on = true) { keepWithPrevious_ = on; return *this; }
    ReportSection& suppress(bool on = true) { suppressed_ = on; return *this; }
    ReportSection& suppressIf(ReportObject::Condition c) { suppressIf_ = std::move(c); return *this; }

    bool pageBreakBefore() const { return newPageBefore_; }
    bool pageBreakAfter() const { return newPageAfter_; }
    bool keepsWithNext() const { return keepWithNext_.value_or(area_ == ReportArea::GroupHeader); }
    bool keepsWithPrevious() const { return keepWithPrevious_.value_or(area_ == ReportArea::GroupFooter); }
    bool isSuppressed(const ReportContext& ctx) const { return suppressed_ || (suppressIf_ && suppressIf_(ctx)); }

    // Objects. Named text objects take SetText; the others show what their kind says.
    ReportObject& text(const QString& name, const QString& text, const QRectF& rect);
    ReportObject& label(const QString& text, const QRectF& rect) { return this->text(QString(), text, rect); }
    ReportObject& field(const QString& field, const QRectF& rect);
    ReportObject& formula(const QString& name, ReportObject::Formula f, const QRectF& rect);
    // Sum, minimum, maximum and running sum of a field; Count counts rows (field may be empty).
    ReportObject& summary(ReportObject::SummaryOp op, const QString& field, const QRectF& rect);
    ReportObject& special(ReportObject::Special s, const QRectF& rect);
    // A horizontal rule from x1 to x2 at y.
    ReportObject& line(double x1, double y, double x2);
    ReportObject& box(const QRectF& rect);
    ReportObject& picture(const QString& name, const QRectF& rect);
    // Places the report's sub-report of that name here (one per section).
    ReportObject& subreport(const QString& name, const QRectF& rect);

    const std::vector<std::unique_ptr<ReportObject>>& objects() const { return objects_; }
    ReportObject* object(const QString& name) const;
    ReportObject* subreportObject() const;

private:
    ReportObject& add(ReportObject::Kind kind, const QString& name, const QRectF& rect);

    Report* owner_;
    ReportArea area_;
    QString name_;
    int groupLevel_;
    double height_;
    bool newPageBefore_ = false;
    bool newPageAfter_ = false;
    std::optional<bool> keepWithNext_;
    std::optional<bool> keepWithPrevious_;
    bool suppressed_ = false;
    ReportObject::Condition suppressIf_;
    std::vector<std::unique_ptr<ReportObject>> objects_;
};

struct ReportGroup {
    QString field;                                          // the group's field, or
    std::function<QVariant(const ReportRow&)> key;          // a computed key
    bool descending = false;
    // The header prints again at the top of each page the group runs onto.
    bool repeatHeader = false;
    // A group none of whose rows a detail section prints (each suppressed)
    // prints nothing either: no header, no footer, nothing of its inner groups.
    bool hideWithoutDetail = false;
    QVariant keyOf(const ReportRow& row) const { return key ? key(row) : row.value(field); }
};

// Given to a section's format handler each time the section is formatted.
class ReportFormatEvent {
public:
    ReportFormatEvent(const Report& report, const ReportSection& section, const ReportContext& ctx)
        : report_(report), section_(section), ctx_(ctx) {}
    const Report& report() const { return report_; }
    const ReportSection& section() const { return section_; }
    const ReportContext& context() const { return ctx_; }
    // The picture the named picture object prints this time.
    void setPicture(const QString& objectName, const QImage& image) { pictures_.insert(objectName, image); }
    const QHash<QString, QImage>& pictures() const { return pictures_; }
private:
    const Report& report_;
    const ReportSection& section_;
    const ReportContext& ctx_;
    QHash<QString, QImage> pictures_;
};
using ReportFormatHandler = std::function<void(ReportFormatEvent&)>;

// The firm's logo: "Logo.jpg" in the program's folder.
namespace ReportLogo {
QString path();
// Reads the file now; a missing or unreadable file gives a null image.
QImage load();
// The format handler that loads the logo into the named picture objects,
// reading the file again on every formatting; errors leave the pictures as
// the layout has them.
ReportFormatHandler handler(const QStringList& pictureNames);
} // namespace ReportLogo

// The header text objects every report may carry; PrintReport fills them.
namespace ReportHeaderObjects {
inline const QString QVClientName = QStringLiteral("QVClientName");
inline const QString QVClientAddress = QStringLiteral("QVClientAddress");
inline const QString QVClientFullAddress = QStringLiteral("QVClientFullAddress");
inline const QString QVClientPhone = QStringLiteral("QVClientPhone");
inline const QString QVClientEmail = QStringLiteral("QVClientEmail");
inline const QString TravelAgentCode = QStringLiteral("TravelAgentCode");
inline const QString AgentAirlineCode = QStringLiteral("AgentAirlineCode");
inline const QString QVCompanyName = QStringLiteral("QVCompanyName");
inline const QString QVContact = QStringLiteral("QVContact");
inline const QString FullName = QStringLiteral("FullName");
} // namespace ReportHeaderObjects

// A linked sub-report's rows read as the layout reaches their host rows,
// rather than all of them before the first page (the voucher lines beneath
// a ledger's lines). Given to the sub-report (Report::setLinkedRows); the
// layout asks for the rows of a batch of host rows at a time.
class ReportLinkedRows {
public:
    virtual ~ReportLinkedRows() = default;
    // The rows whose link fields equal one of the keys, each key the host's
    // values of the links in their order. Throws what the reading throws.
    ReportTable read(const QList<QVariantList>& keys)
    {
        ReportTable t = readRows(keys);
        rowsRead_ += t.rowCount();
        return t;
    }
    // The layout is done: what the reading holds (a snapshot) may go.
    virtual void finish() {}
    // How many rows were read so far.
    qint64 rowsRead() const { return rowsRead_; }

protected:
    virtual ReportTable readRows(const QList<QVariantList>& keys) = 0;

private:
    qint64 rowsRead_ = 0;
};

class Report {
public:
    explicit Report(const QString& name);
    virtual ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    const QString& name() const { return name_; }

    // Paper: A4 portrait with 36-point side margins unless the definition says otherwise.
    void setPageSize(const QPageSize& size) { pageSize_ = size; }
    void setLandscape(bool on = true) { orientation_ = on ? QPageLayout::Landscape : QPageLayout::Portrait; }
    void setMargins(const QMarginsF& pt) { margins_ = pt; }
    const QPageSize& pageSize() const { return pageSize_; }
    QPageLayout::Orientation orientation() const { return orientation_; }
    const QMarginsF& margins() const { return margins_; }
    QSizeF paperSize() const;        // points, as oriented
    double bodyWidth() const;        // paper width less the side margins

    // Layout. Names default to <Area>Section<n>, numbered per area.
    ReportSection& addSection(ReportArea area, double height, const QString& name = {}, int groupLevel = 0);
    ReportSection* section(const QString& name) const;
    QList<ReportSection*> sections(ReportArea area, int groupLevel = 0) const;
    // Every section, in the order added.
    QList<ReportSection*> allSections() const;
    // The named object of any section (an opener may recolour one); nullptr when none.
    ReportObject* findObject(const QString& objectName) const;
    // Adds the next group level (1 is the outermost) and returns it.
    ReportGroup& addGroup(const QString& field);
    ReportGroup& addGroup(std::function<QVariant(const ReportRow&)> key);
    int groupCount() const { return int(groups_.size()); }
    const ReportGroup& group(int level) const { return groups_.at(size_t(level - 1)); }
    // Order of the rows inside the innermost group.
    void sortBy(const QString& field, bool descending = false);
    // The sort fields, in order: name and descending.
    const QList<QPair<QString, bool>>& sortFields() const { return sortFields_; }
    // The handler runs each time the named section is formatted.
    void onFormat(const QString& sectionName, ReportFormatHandler handler);
    ReportFormatHandler formatHandler(const QString& sectionName) const { return handlers_.value(sectionName); }

    // Data: the rows it prints, as the launch read them (BindReport), or
    // the source's columns alone for a report read in turn (StreamReport).
    void SetDataSource(ReportTable table);
    bool hasData() const { return bound_; }
    const ReportTable& data() const { return table_; }
    // A linked sub-report whose rows are read as the layout needs them: its
    // data source is then bound to the columns alone.
    void setLinkedRows(std::shared_ptr<ReportLinkedRows> rows) { linkedRows_ = std::move(rows); }
    const std::shared_ptr<ReportLinkedRows>& linkedRows() const { return linkedRows_; }
    QString dataSourceName() const { return table_.source(); }

    // Text objects by name; false when the report has no such object.
    bool SetText(const QString& objectName, const QString& text);
    bool hasTextObject(const QString& objectName) const;
    QString textObject(const QString& objectName) const;
    // What a text object prints: its SetText text, else its design text.
    QString textFor(const ReportObject& object) const;

    // Sub-reports.
    Report& addSubreport(std::unique_ptr<Report> sub);
    // The sub-report of that name; throws ReportError when there is none.
    Report& OpenSubreport(const QString& name);
    const Report* subreport(const QString& name) const;
    QStringList subreportNames() const;

    // The record selection: the typed filter of the rows the report prints
    // (ReportFilter). An empty filter selects every row.
    void setRecordSelection(const ReportFilter& filter) { selection_ = filter; }
    const ReportFilter& recordSelection() const { return selection_; }
    // The selection written out as text (ReportFilter::formula), for tests
    // and debugging to read.
    QString RecordSelectionFormula() const { return selection_.formula(dataSourceName().isEmpty() ? name_ : dataSourceName()); }

    // The parameter row as the launch read it with the report's rows
    // (ReportLaunch): what a heading reads to say what was asked, which no
    // row tells when the selection holds none. Invalid until a launch binds
    // the report.
    void setParameterRow(ReportTable row) { parameters_ = std::move(row); }
    ReportRow parameterRow() const { return ReportRow(&parameters_, 0); }

    // The date the PrintDate special field shows: the day the window gives
    // (ReportLaunch::printDate); without one, the workstation's date.
    void setPrintDate(const QDate& d) { printDate_ = d; }
    QDate printDate() const;

    // The report's amounts follow the rounding settings: every amount of its
    // sections and sub-reports (a definition calls this last) prints with
    // the decimals its launch gives it (ReportLaunch::amountDecimals), two
    // until then.
    void followAmountDecimals();
    bool followsAmountDecimals() const { return followsDecimals_; }
    // Gives those amounts `decimals`; a report that does not follow the
    // settings keeps the decimals its definition gave each amount.
    void setAmountDecimals(int decimals);
    // The decimals they print with, for a formula that writes an amount as text.
    int amountDecimals() const { return decimals_; }

    // Checks what the bound rows must hold for this layout and selection:
    // every named field, in this report and its bound sub-reports. Throws
    // ReportError naming the first missing field.
    void validate() const;

    // Lays the report out into pages. Format handlers run again (the logo is
    // read again) on every call.
    ReportPages format() const;
    // The pages as plain text (see ReportPages::text).
    QString toText() const;

    // The rows the report prints: selected, then sorted by the group keys and
    // the sort fields (indexes into data()).
    std::vector<int> orderedRows() const;
    // The same over other rows of the report's source (a part of them read
    // in turn, ReportStream).
    std::vector<int> orderedRows(const ReportTable& table) const;

private:
    QString name_;
    QPageSize pageSize_{QPageSize::A4};
    QPageLayout::Orientation orientation_ = QPageLayout::Portrait;
    QMarginsF margins_{36, 30, 36, 30};
    std::vector<std::unique_ptr<ReportSection>> sections_;
    std::vector<ReportGroup> groups_;
    QList<QPair<QString, bool>> sortFields_;
    QHash<QString, ReportFormatHandler> handlers_;
    ReportTable table_;
    bool bound_ = false;
    std::shared_ptr<ReportLinkedRows> linkedRows_;
    ReportFilter selection_;
    ReportTable parameters_;
    QHash<QString, QString> texts_;
    std::vector<std::unique_ptr<Report>> subreports_;
    QDate printDate_;
    bool followsDecimals_ = false;
    int decimals_ = 2;

    void giveAmountDecimals(int decimals);
};
