-- The server's upkeep of the ledger and its totals on PostgreSQL.
--
-- An account's balance and the reports are read from the indexes alone
-- only where the visibility map is up to date; by default autovacuum comes
-- round after a fifth of a table has changed, which a busy year's ledger
-- reaches only every few months. A thousand rows and a hundredth of it keep
-- it current after a day's vouchers, inserts and updates alike.
ALTER TABLE tblPartyBalance SET (autovacuum_vacuum_scale_factor = 0.01, autovacuum_vacuum_threshold = 1000,
    autovacuum_vacuum_insert_scale_factor = 0.01, autovacuum_vacuum_insert_threshold = 1000,
    autovacuum_analyze_scale_factor = 0.02, autovacuum_analyze_threshold = 1000);
-- Every posting rewrites a month's and a day's totals row: tables of
-- short-lived versions. Their vacuum is quick but holds off the writers'
-- totals lock while it runs, so it comes about as often as by default on a
-- small chart and no less often on a large one.
ALTER TABLE tblPartyTotals SET (autovacuum_vacuum_scale_factor = 0.05, autovacuum_vacuum_threshold = 200,
    autovacuum_analyze_scale_factor = 0.05);
ALTER TABLE tblPartyDayTotals SET (autovacuum_vacuum_scale_factor = 0.05, autovacuum_vacuum_threshold = 200,
    autovacuum_analyze_scale_factor = 0.05);
-- The ledger by voucher reads one account's postings of one voucher type
-- in order of date and entry. A reading on a cursor is planned for its
-- first rows, and since the account and type come from the parameter row
-- the server expects a row or so of them: without this index it walks the
-- year's postings in date order, which finds a type the account posts at
-- once and reads the whole year for one it never posts. With it both are
-- a few index steps. SQLite seeks the type within the account index's
-- range instead, and has no need of it.
CREATE INDEX ix_PartyBalance_Party_Type ON tblPartyBalance (PartyCode, VoucherType, VDate, SrNo);
