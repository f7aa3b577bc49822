#pragma once
// What an object of a band prints, as text: a field's value in its format,
// a formula's text, a summary's figure, a page number's placeholder; and
// how far a band grows for its texts that wrap. Only the report engine's
// own files include this header.

#include "core/report/ReportBands.h"
#include "core/report/ReportLayout.h"

namespace ReportFormatting {

class Figures;
class TextFitter;

// An amount as the object shows it: fixed decimals, with or without
// thousands separators, signed or followed by " Dr" / " Cr", blank for 0
// where the object says so.
QString moneyText(const ReportObject& o, Money m);
// A field's value in the object's format (text, date, amount, number).
QString valueText(const ReportObject& o, const QVariant& v);

class ObjectText {
public:
    ObjectText(const Report& main, const Figures& figures, TextFitter& fitter)
        : main_(main), figures_(figures), fitter_(fitter) {}

    // What the object prints on the band. A page number or count of pages
    // is a placeholder, filled once the pages are counted (its kind goes to
    // `placeholder`, when given).
    QString of(const ReportObject& o, const Band& b, const ReportContext& ctx,
               ReportItem::Placeholder* placeholder = nullptr) const;
    // Grows the band for the texts of its objects that wrap: the objects at
    // or below the foot of the highest that wraps move down by the most
    // lines any of them adds.
    void measureGrowth(Band& b, const ReportContext& ctx);

private:
    const Report& main_;
    const Figures& figures_;
    TextFitter& fitter_;
};

} // namespace ReportFormatting
