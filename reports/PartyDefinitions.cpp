// The party reports: the payable and receivable lists with their care-of
// persons, the credit and debit lists of a period, the party positions and
// the ledger of all accounts.
//
// crPayableUptoDate, crReceivableUptoDate (PayableUptoDate,
// ReceivableUptoDate): the parties by care-of person, each with its balance
// to date in a debit or a credit column; the title is the opener's.
// crCreditList, crDebitList (CreditList, DebitList): by class, each party's
// balance brought forward, the period's debits and credits and the closing
// balance; the period is the opener's.
// crPartyPosition (PartyPosition; the period is the opener's, as typed) by
// class in code order, crPartyPositionByName in name order (the period from
// the parameter row): the same four figures for each account of a code range.
// crPartyPositionSingleDate by class, crPartyPositionSingleDateByName in
// name order (PartyPositionSingleDate): debits, credits and balance to a day
// (the day from the parameter row).
// crLedgerOfAccountAll (LedgerAllParty): account by account, the balance
// brought forward and the postings of the period with the running balance,
// the account's totals and closing balance. It prints no figure of the
// whole report, so it can be laid out as its rows arrive (ReportStream).

#include "reports/FinancialReportParts.h"
#include "reports/LedgerReportTexts.h"
#include "reports/ReportDefinitionList.h"
#include "reports/ReportStyle.h"
#include "reports/VoucherReportParts.h"

#include "core/data/Dates.h"

using namespace ReportStyle;
using namespace FinancialReportParts;
using Op = ReportObject::SummaryOp;
namespace T = LedgerReportTexts;

namespace {

// Class by class in code order, or every account in name order (the code
// telling namesakes apart, which the chart does not allow anyway). A class
// whose accounts are all left out is not headed at all.
void order(Report& r, bool byName)
{
    if (byName) {
        r.sortBy(PartyName);
        r.sortBy(PartyCode);
        return;
    }
    ReportGroup& g = r.addGroup(ClassCode);
    g.repeatHeader = true;
    g.hideWithoutDetail = true;
    r.sortBy(PartyCode);
}

ReportSection& totalLine(ReportSection& s, const QString& caption, double lineFrom, double y, double size)
{
    const double w = s.report().bodyWidth();
    s.line(lineFrom, y - 3, w).lineWidth(size > 8.5 ? 1.0 : 0.4).color(size > 8.5 ? Ink : Rule);
    s.label(caption, QRectF(60, y, 200, 13)).font(size, true).color(Ink);
    return s;
}

QString dateOf(const ReportRow& row, const QString& field)
{
    return Dates::show(row.date(field));
}

// The payable and receivable lists by care-of person.
std::unique_ptr<Report> careOfList(const QString& name, const QString& title)
{
    auto r = std::make_unique<Report>(name);
    const double w = r->bodyWidth();
    const double a2 = w - AmountWidth, a1 = a2 - AmountWidth - 4, phoneX = a1 - 96;
    const QList<Col> cols{{QStringLiteral("CODE"), 0, 56},
                          {QStringLiteral("ACCOUNT NAME"), 60, phoneX - 64},
                          {QStringLiteral("PHONE"), phoneX, 92},
                          {QStringLiteral("DEBIT"), a1, AmountWidth, true},
                          {QStringLiteral("CREDIT"), a2, AmountWidth, true}};
    r->addGroup(QStringLiteral("CareOf")).repeatHeader = true;
    r->sortBy(PartyCode);

    addLetterhead(*r, title, T::Title);
    captions(r->addSection(ReportArea::PageHeader, 18), cols, 1);

    ReportSection& gh = r->addSection(ReportArea::GroupHeader, 17, QString(), 1);
    gh.formula(QStringLiteral("CareOfTitle"), [](const ReportRow& row) {
        const QString c = row.text(QStringLiteral("CareOf"));
        return c.isEmpty() ? QStringLiteral("NO CARE OF") : QStringLiteral("CARE OF: ") + c;
    }, QRectF(0, 3, w, 13)).font(8.5, true).color(Ink);

    ReportSection& d = r->addSection(ReportArea::Detail, 13);
    codeAndName(d, phoneX - 64);
    d.field(QStringLiteral("PartyPhone"), QRectF(phoneX, 0.5, 92, 12)).size(7.5);
    amountField(d, QStringLiteral("DebitBalance"), a1, 0.5).blankWhenZero();
    amountField(d, QStringLiteral("CreditBalance"), a2, 0.5).blankWhenZero();
    d.suppressIf([](const ReportContext& c) { return neverPosted(c.row); });

    ReportSection& gf = r->addSection(ReportArea::GroupFooter, 22, QString(), 1);
    gf.line(a1, 2, w).lineWidth(0.4).color(Rule);
    gf.formula(QStringLiteral("CareOfTotal"), [](const ReportRow& row) {
        const QString c = row.text(QStringLiteral("CareOf"));
        return QStringLiteral("TOTAL ") + (c.isEmpty() ? QStringLiteral("NO CARE OF") : c);
    }, QRectF(60, 5, phoneX - 64, 13)).font(8, true).color(Ink);
    amountSum(gf, QStringLiteral("DebitBalance"), a1, 5, AmountWidth, 8);
    amountSum(gf, QStringLiteral("CreditBalance"), a2, 5, AmountWidth, 8);

    ReportSection& rf = r->addSection(ReportArea::ReportFooter, 40);
    totalLine(rf, QStringLiteral("TOTAL"), 0, 7, 9.5);
    amountSum(rf, QStringLiteral("DebitBalance"), a1, 7);
    amountSum(rf, QStringLiteral("CreditBalance"), a2, 7);
    rf.label(QStringLiteral("Balances of every posting to date; a nil balance is in both lists."),
             QRectF(0, 25, w, 11)).size(7).italic().color(Muted);
    addPageFooter(*r);
    r->followAmountDecimals();
    return r;
}

// The credit and debit lists of a period and the party positions between
// two dates: brought forward, debits, credits, closing balance.
// The period in the heading: the opener's texts, or the parameter row's
// dates, which say what was asked even when the range holds no account.
enum class PeriodTexts { FromOpener, FromParameterRow };

std::unique_ptr<Report> periodPosition(const QString& name, const QString& title, bool byName, PeriodTexts period)
{
    auto r = std::make_unique<Report>(name);
    r->setLandscape();
    const double w = r->bodyWidth();
    const double a4 = w - AmountWidth, a3 = a4 - AmountWidth - 6, a2 = a3 - AmountWidth - 6, a1 = a2 - AmountWidth - 6;
    const double careX = a1 - 110;
    const QList<Col> cols{{QStringLiteral("CODE"), 0, 56},
                          {QStringLiteral("ACCOUNT NAME"), 60, careX - 64},
                          {QStringLiteral("CARE OF"), careX, 104},
                          {QStringLiteral("BROUGHT FORWARD"), a1, AmountWidth, true},
                          {QStringLiteral("DEBITS"), a2, AmountWidth, true},
                          {QStringLiteral("CREDITS"), a3, AmountWidth, true},
                          {QStringLiteral("CLOSING BALANCE"), a4, AmountWidth, true}};
    order(*r, byName);

    addLetterhead(*r, title);
    if (period == PeriodTexts::FromOpener) {
        VoucherReportParts::addAccountAndPeriod(*r, false);
    } else {
        ReportSection& s = r->addSection(ReportArea::PageHeader, 17);
        s.label(QStringLiteral("PERIOD:"), QRectF(0, 1, 52, 12)).font(8, true).color(Ink);
        const Report* report = r.get();
        s.formula(QStringLiteral("PeriodText"), [report](const ReportRow&) {
            const ReportRow asked = report->parameterRow();
            return asked.isValid() ? dateOf(asked, QStringLiteral("SDate")) + QStringLiteral("  TO  ")
                                         + dateOf(asked, QStringLiteral("EDate"))
                                   : QString();
        }, QRectF(54, 1, 200, 12)).size(8.5);
    }
    if (byName)
        captions(r->addSection(ReportArea::PageHeader, 18), cols, 1);
    else
        classHeader(*r, cols);

    ReportSection& d = r->addSection(ReportArea::Detail, 13);
    codeAndName(d, careX - 64);
    d.field(QStringLiteral("CareOf"), QRectF(careX, 0.5, 104, 12)).size(7.5);
    amountField(d, QStringLiteral("OpeningBalance"), a1, 0.5).drCr().blankWhenZero();
    amountField(d, QStringLiteral("PartyDR"), a2, 0.5).blankWhenZero();
    amountField(d, QStringLiteral("PartyCR"), a3, 0.5).blankWhenZero();
    amountField(d, QStringLiteral("PartyBalance"), a4, 0.5).drCr();
    d.suppressIf([](const ReportContext& c) { return neverPosted(c.row); });

    if (!byName) {
        ReportSection& gf = r->addSection(ReportArea::GroupFooter, 22, QString(), 1);
        gf.line(a1, 2, w).lineWidth(0.4).color(Rule);
        gf.formula(QStringLiteral("ClassTotal"), [](const ReportRow& row) {
            return QStringLiteral("TOTAL CLASS %1").arg(row.text(ClassCode));
        }, QRectF(60, 5, 190, 13)).font(8, true).color(Ink);
        amountSum(gf, QStringLiteral("OpeningBalance"), a1, 5, AmountWidth, 8).drCr();
        amountSum(gf, QStringLiteral("PartyDR"), a2, 5, AmountWidth, 8);
        amountSum(gf, QStringLiteral("PartyCR"), a3, 5, AmountWidth, 8);
        amountSum(gf, QStringLiteral("PartyBalance"), a4, 5, AmountWidth, 8).drCr();
    }

    ReportSection& rf = r->addSection(ReportArea::ReportFooter, 40);
    totalLine(rf, QStringLiteral("TOTAL"), 0, 7, 9.5);
    amountSum(rf, QStringLiteral("OpeningBalance"), a1, 7).drCr();
    amountSum(rf, QStringLiteral("PartyDR"), a2, 7);
    amountSum(rf, QStringLiteral("PartyCR"), a3, 7);
    amountSum(rf, QStringLiteral("PartyBalance"), a4, 7).drCr();
    rf.label(QStringLiteral("Balance is debit less credit: Dr a debit balance, Cr a credit balance."),
             QRectF(0, 25, w, 11)).size(7).italic().color(Muted);
    addPageFooter(*r);
    r->followAmountDecimals();
    return r;
}

// The party positions up to a day: debits, credits and the balance in a
// debit or a credit column.
std::unique_ptr<Report> singleDatePosition(const QString& name, bool byName)
{
    auto r = std::make_unique<Report>(name);
    r->setLandscape();
    const double w = r->bodyWidth();
    const double a4 = w - AmountWidth, a3 = a4 - AmountWidth - 6, a2 = a3 - AmountWidth - 6, a1 = a2 - AmountWidth - 6;
    const double careX = a1 - 110;
    const QList<Col> cols{{QStringLiteral("CODE"), 0, 56},
                          {QStringLiteral("ACCOUNT NAME"), 60, careX - 64},
                          {QStringLiteral("CARE OF"), careX, 104},
                          {QStringLiteral("DEBITS"), a1, AmountWidth, true},
                          {QStringLiteral("CREDITS"), a2, AmountWidth, true},
                          {QStringLiteral("DEBIT"), a3, AmountWidth, true},
                          {QStringLiteral("CREDIT"), a4, AmountWidth, true}};
    order(*r, byName);

    addLetterhead(*r, QStringLiteral("PARTY POSITION UP TO DATE"));
    ReportSection& ph = r->addSection(ReportArea::PageHeader, 15);
    ph.label(QStringLiteral("UP TO:"), QRectF(0, 1, 52, 12)).font(8, true).color(Ink);
    const Report* report = r.get();
    ph.formula(QStringLiteral("UptoText"), [report](const ReportRow&) {
        const ReportRow asked = report->parameterRow();
        return asked.isValid() ? dateOf(asked, QStringLiteral("EDate")) : QString();
    }, QRectF(54, 1, 80, 12)).size(8.5);
    ph.label(QStringLiteral("BALANCE"), QRectF(a3, 1, w - a3, 11)).center().font(7.5, true).color(Ink);
    ph.line(a3, 13, w).lineWidth(0.4).color(Rule);
    if (byName)
        captions(r->addSection(ReportArea::PageHeader, 18), cols, 1);
    else
        classHeader(*r, cols);

    ReportSection& d = r->addSection(ReportArea::Detail, 13);
    codeAndName(d, careX - 64);
    d.field(QStringLiteral("CareOf"), QRectF(careX, 0.5, 104, 12)).size(7.5);
    amountField(d, QStringLiteral("PartyDR"), a1, 0.5).blankWhenZero();
    amountField(d, QStringLiteral("PartyCR"), a2, 0.5).blankWhenZero();
    amountField(d, QStringLiteral("DebitBalance"), a3, 0.5).blankWhenZero();
    amountField(d, QStringLiteral("CreditBalance"), a4, 0.5).blankWhenZero();

    if (!byName) {
        ReportSection& gf = r->addSection(ReportArea::GroupFooter, 22, QString(), 1);
        gf.line(a1, 2, w).lineWidth(0.4).color(Rule);
        gf.formula(QStringLiteral("ClassTotal"), [](const ReportRow& row) {
            return QStringLiteral("TOTAL CLASS %1").arg(row.text(ClassCode));
        }, QRectF(60, 5, 190, 13)).font(8, true).color(Ink);
        for (const auto& [field, x] : {std::pair{"PartyDR", a1}, std::pair{"PartyCR", a2},
                                       std::pair{"DebitBalance", a3}, std::pair{"CreditBalance", a4}})
            amountSum(gf, QString::fromLatin1(field), x, 5, AmountWidth, 8);
    }

    ReportSection& rf = r->addSection(ReportArea::ReportFooter, 40);
    totalLine(rf, QStringLiteral("TOTAL"), 0, 7, 9.5);
    for (const auto& [field, x] : {std::pair{"PartyDR", a1}, std::pair{"PartyCR", a2},
                                   std::pair{"DebitBalance", a3}, std::pair{"CreditBalance", a4}})
        amountSum(rf, QString::fromLatin1(field), x, 7);
    rf.label(QStringLiteral("A debit balance stands in the DEBIT column, a credit balance in the CREDIT column."),
             QRectF(0, 25, w, 11)).size(7).italic().color(Muted);
    addPageFooter(*r);
    r->followAmountDecimals();
    return r;
}

} // namespace

std::unique_ptr<Report> crPayableUptoDate()
{
    return careOfList(QStringLiteral("crPayableUptoDate"), QStringLiteral("ALL PAYABLE UPTO DATE"));
}

std::unique_ptr<Report> crReceivableUptoDate()
{
    return careOfList(QStringLiteral("crReceivableUptoDate"), QStringLiteral("ALL RECEIVABLE UPTO DATE"));
}

std::unique_ptr<Report> crCreditList()
{
    return periodPosition(QStringLiteral("crCreditList"), QStringLiteral("CREDIT LIST"), false, PeriodTexts::FromOpener);
}

std::unique_ptr<Report> crDebitList()
{
    return periodPosition(QStringLiteral("crDebitList"), QStringLiteral("DEBIT LIST"), false, PeriodTexts::FromOpener);
}

std::unique_ptr<Report> crPartyPosition()
{
    return periodPosition(QStringLiteral("crPartyPosition"), QStringLiteral("PARTY POSITION BY CODE"), false,
                          PeriodTexts::FromOpener);
}

std::unique_ptr<Report> crPartyPositionByName()
{
    return periodPosition(QStringLiteral("crPartyPositionByName"), QStringLiteral("PARTY POSITION BY NAME"), true,
                          PeriodTexts::FromParameterRow);
}

std::unique_ptr<Report> crPartyPositionSingleDate()
{
    return singleDatePosition(QStringLiteral("crPartyPositionSingleDate"), false);
}

std::unique_ptr<Report> crPartyPositionSingleDateByName()
{
    return singleDatePosition(QStringLiteral("crPartyPositionSingleDateByName"), true);
}

std::unique_ptr<Report> crLedgerOfAccountAll()
{
    auto r = std::make_unique<Report>(QStringLiteral("crLedgerOfAccountAll"));
    const double w = r->bodyWidth();
    const QList<Col> cols{{QStringLiteral("DATE"), 0, 46},
                          {QStringLiteral("VOUCHER"), 48, 46},
                          {QStringLiteral("INV #"), 96, 34},
                          {QStringLiteral("NARRATION"), 132, 186},
                          {QStringLiteral("DEBIT"), 320, 64, true},
                          {QStringLiteral("CREDIT"), 388, 64, true},
                          {QStringLiteral("BALANCE"), 456, w - 456, true}};

    // Account by account (the second group pair of the design); in an
    // account by date, the balance brought forward first, then the opening
    // row, then the vouchers in the order they were entered.
    r->addGroup(PartyCode).repeatHeader = true;
    r->sortBy(QStringLiteral("VDate"));
    r->sortBy(QStringLiteral("LineKind"));
    r->sortBy(QStringLiteral("SrNo"));

    addLetterhead(*r, QStringLiteral("ALL ACCOUNTS LEDGER"));
    VoucherReportParts::addAccountAndPeriod(*r, false);
    captions(r->addSection(ReportArea::PageHeader, 18), cols, 1);

    ReportSection& gh = r->addSection(ReportArea::GroupHeader, 17, QStringLiteral("GroupHeaderSection2"), 1);
    gh.field(PartyCode, QRectF(0, 3, 56, 13)).font(9, true).color(Ink);
    gh.field(PartyName, QRectF(60, 3, w - 60, 13)).font(9, true).color(Ink);

    ReportSection& d = r->addSection(ReportArea::Detail, 13);
    d.field(QStringLiteral("VDate"), QRectF(0, 0.5, 46, 12)).asDate().size(8);
    d.formula(QStringLiteral("VoucherRef"), [](const ReportRow& row) -> QString {
        if (row.number(QStringLiteral("LineKind")) == 0)
            return {};
        return VoucherReportParts::voucherText(row.text(QStringLiteral("VoucherType")),
                                               row.number(QStringLiteral("VoucherNo")));
    }, QRectF(48, 0.5, 46, 12)).size(8);
    d.field(QStringLiteral("InvoiceNo"), QRectF(96, 0.5, 34, 12)).size(8);
    d.field(QStringLiteral("PartyDesc"), QRectF(132, 0.5, 186, 12)).size(8).canGrow();
    d.field(QStringLiteral("PartyDR"), QRectF(320, 0.5, 64, 12)).asMoney().blankWhenZero().size(8);
    d.field(QStringLiteral("PartyCR"), QRectF(388, 0.5, 64, 12)).asMoney().blankWhenZero().size(8);
    d.summary(Op::RunningSum, QStringLiteral("PartyBalance"), QRectF(456, 0.5, w - 456, 12))
        .scope(1).asMoney().drCr().size(8);

    ReportSection& gf = r->addSection(ReportArea::GroupFooter, 36, QStringLiteral("GroupFooterSection2"), 1);
    gf.line(320, 2, w).lineWidth(0.4).color(Rule);
    gf.formula(QStringLiteral("AccountTotal"), [](const ReportRow& row) {
        return QStringLiteral("TOTAL ") + row.text(PartyCode);
    }, QRectF(132, 4, 186, 12)).font(8, true).color(Ink);
    gf.summary(Op::Sum, QStringLiteral("PartyDR"), QRectF(320, 4, 64, 12)).asMoney().font(8, true);
    gf.summary(Op::Sum, QStringLiteral("PartyCR"), QRectF(388, 4, 64, 12)).asMoney().font(8, true);
    gf.label(QStringLiteral("CLOSING BALANCE"), QRectF(132, 18, 186, 13)).font(8.5, true).color(Ink);
    gf.summary(Op::Sum, QStringLiteral("PartyBalance"), QRectF(440, 18, w - 440, 13)).asMoney().drCr().font(8.5, true);

    ReportSection& rf = r->addSection(ReportArea::ReportFooter, 16);
    rf.line(0, 2, w).lineWidth(1.0).color(Ink);
    rf.label(QStringLiteral("Balance is debit less credit: Dr a debit balance, Cr a credit balance."),
             QRectF(0, 4, w, 11)).size(7).italic().color(Muted);

    addPageFooter(*r);
    r->followAmountDecimals();
    return r;
}
