-- The ledger's totals per account and month: what the trial balances, the
-- balance sheet, the profit and loss, the cash and banks and the ledger
-- summary add up, so that none of them sums a year's postings. Every row
-- is the count and sums of the postings of one account (PartyCode) dated in
-- one month (VMonth, the month's first day), and the latest of their dates
-- (LastDate; empty when the month has none left).
--
-- The database keeps it exact: triggers on tblPartyBalance
-- (totals.sqlite.sql, totals.postgres.sql) apply every insert, update and
-- delete of a posting in the same transaction, whichever part of the
-- program writes it. A month whose postings are all gone keeps its row
-- with zeros. Nothing else writes this table, but for two cases, each in
-- the writer's transaction (core/data/TriggersAside.h): the end of a year
-- and the removal of data set the delete trigger aside for their one bulk
-- delete and sum the months it touched again (admin/EndOfYear.cpp); a
-- change of an account's code sets the update triggers aside for its one
-- update of the postings and moves the account's months to the new code
-- (RenameAccountPostings, vouchers/Postings.cpp).
--
-- tblPartyDayTotals holds the same per account and day, kept the same way
-- by the same triggers' kin and the same two cases: a period that starts
-- or ends inside a month adds up the days between its edge and the nearer
-- month boundary from it, a row per account and day, rather than the
-- postings of those days. A day whose postings are all gone keeps its row
-- with zeros. A year made before it existed gets it when it is opened,
-- summed from the postings (core/data/SchemaVersion.cpp).

CREATE TABLE tblPartyTotals (
    PartyCode {TEXT} NOT NULL,
    VMonth {DATE} NOT NULL,
    Postings BIGINT NOT NULL DEFAULT 0,
    PartyDR {MONEY} NOT NULL DEFAULT 0,
    PartyCR {MONEY} NOT NULL DEFAULT 0,
    PartyBalance {MONEY} NOT NULL DEFAULT 0,
    LastDate {DATE},
    PRIMARY KEY (PartyCode, VMonth)
);
-- The first month of a period is found by its month alone.
CREATE INDEX ix_PartyTotals_Month ON tblPartyTotals (VMonth);

CREATE TABLE tblPartyDayTotals (
    PartyCode {TEXT} NOT NULL,
    VDate {DATE} NOT NULL,
    Postings BIGINT NOT NULL DEFAULT 0,
    PartyDR {MONEY} NOT NULL DEFAULT 0,
    PartyCR {MONEY} NOT NULL DEFAULT 0,
    PartyBalance {MONEY} NOT NULL DEFAULT 0,
    PRIMARY KEY (PartyCode, VDate)
) {CLUSTERED};
