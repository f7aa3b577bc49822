#pragma once
// The rows a sub-report prints where its host section is formatted: all of
// them, or those linked to the host rows in scope, found by their link key
// among the rows bound to it, or read in turn a batch of host rows at a
// time (ReportLinkedRows). Only the report engine's own files include this
// header.

#include "core/report/ReportBands.h"

#include <QHash>
#include <QString>
#include <unordered_map>
#include <vector>

namespace ReportFormatting {

class SubreportRows {
public:
    // The rows of `sub`, placed by `obj` in the host section `host`, that
    // print for the host's row `pos` of `hostSet`: with links, those whose
    // link fields equal the host's on the host rows in scope (the row in a
    // detail section, the group's rows, `ranges` by level, in a group
    // section, every row elsewhere), in the sub-report's own order.
    RowSetPtr of(const Report& sub, const ReportObject& obj, const RowSetPtr& hostSet, int pos,
                 const std::vector<Range>& ranges, const ReportSection& host);
    // The layout is done: the rows read in turn are let go, and every
    // reader of the report's sub-reports told, so that what it holds (a
    // snapshot) may go.
    void finish(const Report& main);

private:
    const std::vector<int>& ordered(const Report& r);
    RowSetPtr readInTurn(const Report& sub, const ReportObject& obj, const RowSetPtr& hostSet, int pos);

    // A sub-report's ordered rows, worked out once.
    QHash<const Report*, std::shared_ptr<std::vector<int>>> ordered_;
    // A linked sub-report's ordered rows by their link key (positions in
    // its ordered rows, ascending), built once per sub-report object.
    std::unordered_map<const ReportObject*, QHash<QString, std::vector<int>>> linkIndex_;
    // A linked sub-report read in turn: the rows of the host rows from
    // `from` to `to` of one host set, by their link key.
    struct Batch {
        const RowSet* hostSet = nullptr;
        int from = 0, to = 0;
        QHash<QString, RowSetPtr> byKey;
    };
    std::unordered_map<const ReportObject*, Batch> batches_;
};

} // namespace ReportFormatting
