-- The monthly comparisons' work table: the rows a comparison computes for
-- its report, keyed by the run that computed them (SessionId, as in
-- tblPartyBalanceEmpty), so that workstations never see each other's rows.
-- A run's next comparison replaces its rows in the transaction that reads
-- them; LineNo is the order they print in. PartyCode is empty on the three
-- summary rows. Each month is the month's sum of PartyBalance in whole
-- units (rounded half to even), 64-bit.
CREATE TABLE tblMonthlyComparisonReportEmpty (
    SessionId TEXT NOT NULL,
    LineNo INTEGER NOT NULL,
    PartyCode {TEXT},
    PartyName {TEXT} NOT NULL,
    January BIGINT NOT NULL DEFAULT 0,
    February BIGINT NOT NULL DEFAULT 0,
    March BIGINT NOT NULL DEFAULT 0,
    April BIGINT NOT NULL DEFAULT 0,
    May BIGINT NOT NULL DEFAULT 0,
    June BIGINT NOT NULL DEFAULT 0,
    July BIGINT NOT NULL DEFAULT 0,
    August BIGINT NOT NULL DEFAULT 0,
    September BIGINT NOT NULL DEFAULT 0,
    October BIGINT NOT NULL DEFAULT 0,
    November BIGINT NOT NULL DEFAULT 0,
    December BIGINT NOT NULL DEFAULT 0,
    PRIMARY KEY (SessionId, LineNo)
);
