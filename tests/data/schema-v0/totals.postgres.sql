-- The triggers that keep tblPartyTotals (totals.sql) exact on PostgreSQL.
--
-- Each statement on tblPartyBalance first takes the totals' lock, before it
-- touches a posting, and keeps it until its transaction ends: writers of
-- postings follow one another, so no two of them ever wait for each other's
-- totals rows (which, taken in different orders, would deadlock). A writer
-- that takes a numbering lock takes it before its first posting.
-- After the statement, its rows are added up per account and month from
-- the transition tables and applied in one statement: a voucher of twenty
-- lines or a year's rows in one go.

-- Every posting written rewrites a totals row: pages kept half empty let
-- PostgreSQL rewrite a row in its own page and prune the old one there
-- (no indexed column changes), so the table stays as small as its rows
-- rather than growing with every posting ever written.
ALTER TABLE tblPartyTotals SET (fillfactor = 50);

CREATE FUNCTION PartyTotalsLock() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    LOCK TABLE tblPartyTotals IN SHARE ROW EXCLUSIVE MODE;
    RETURN NULL;
END
$$;

CREATE FUNCTION PartyTotalsApply() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP = 'INSERT' THEN
        INSERT INTO tblPartyTotals (PartyCode, VMonth, Postings, PartyDR, PartyCR, PartyBalance, LastDate)
        SELECT n.PartyCode, date_trunc('month', n.VDate)::date, COUNT(*), SUM(n.PartyDR), SUM(n.PartyCR),
               SUM(n.PartyBalance), MAX(n.VDate)
        FROM NewRows n GROUP BY 1, 2 ORDER BY 1, 2
        ON CONFLICT (PartyCode, VMonth) DO UPDATE SET Postings = tblPartyTotals.Postings + EXCLUDED.Postings,
            PartyDR = tblPartyTotals.PartyDR + EXCLUDED.PartyDR, PartyCR = tblPartyTotals.PartyCR + EXCLUDED.PartyCR,
            PartyBalance = tblPartyTotals.PartyBalance + EXCLUDED.PartyBalance,
            LastDate = GREATEST(tblPartyTotals.LastDate, EXCLUDED.LastDate);
    ELSIF TG_OP = 'DELETE' THEN
        INSERT INTO tblPartyTotals (PartyCode, VMonth, Postings, PartyDR, PartyCR, PartyBalance)
        SELECT o.PartyCode, date_trunc('month', o.VDate)::date, -COUNT(*), -SUM(o.PartyDR), -SUM(o.PartyCR),
               -SUM(o.PartyBalance)
        FROM OldRows o GROUP BY 1, 2 ORDER BY 1, 2
        ON CONFLICT (PartyCode, VMonth) DO UPDATE SET Postings = tblPartyTotals.Postings + EXCLUDED.Postings,
            PartyDR = tblPartyTotals.PartyDR + EXCLUDED.PartyDR, PartyCR = tblPartyTotals.PartyCR + EXCLUDED.PartyCR,
            PartyBalance = tblPartyTotals.PartyBalance + EXCLUDED.PartyBalance;
    ELSE
        -- The old rows taken away and the new ones added; an update that
        -- changes no totalled column nets to nothing and writes nothing.
        INSERT INTO tblPartyTotals (PartyCode, VMonth, Postings, PartyDR, PartyCR, PartyBalance, LastDate)
        SELECT d.PartyCode, d.VMonth, SUM(d.Postings), SUM(d.PartyDR), SUM(d.PartyCR), SUM(d.PartyBalance),
               MAX(d.LastDate)
        FROM (SELECT n.PartyCode AS PartyCode, date_trunc('month', n.VDate)::date AS VMonth, 1 AS Postings,
                     n.PartyDR AS PartyDR, n.PartyCR AS PartyCR, n.PartyBalance AS PartyBalance, n.VDate AS LastDate
              FROM NewRows n
              UNION ALL
              SELECT o.PartyCode, date_trunc('month', o.VDate)::date, -1, -o.PartyDR, -o.PartyCR, -o.PartyBalance,
                     NULL::date
              FROM OldRows o) d
        GROUP BY d.PartyCode, d.VMonth
        HAVING SUM(d.Postings) <> 0 OR SUM(d.PartyDR) <> 0 OR SUM(d.PartyCR) <> 0 OR SUM(d.PartyBalance) <> 0
        ORDER BY d.PartyCode, d.VMonth
        ON CONFLICT (PartyCode, VMonth) DO UPDATE SET Postings = tblPartyTotals.Postings + EXCLUDED.Postings,
            PartyDR = tblPartyTotals.PartyDR + EXCLUDED.PartyDR, PartyCR = tblPartyTotals.PartyCR + EXCLUDED.PartyCR,
            PartyBalance = tblPartyTotals.PartyBalance + EXCLUDED.PartyBalance,
            LastDate = GREATEST(tblPartyTotals.LastDate, EXCLUDED.LastDate);
    END IF;
    IF TG_OP <> 'INSERT' THEN
        -- The months the old rows left: their last dates looked up again.
        UPDATE tblPartyTotals t
        SET LastDate = (SELECT MAX(b.VDate) FROM tblPartyBalance b
                        WHERE b.PartyCode = t.PartyCode AND b.VDate >= t.VMonth
                          AND b.VDate < CAST(t.VMonth + INTERVAL '1 month' AS DATE))
        FROM (SELECT DISTINCT o.PartyCode AS PartyCode, date_trunc('month', o.VDate)::date AS VMonth
              FROM OldRows o) k
        WHERE t.PartyCode = k.PartyCode AND t.VMonth = k.VMonth;
    END IF;
    RETURN NULL;
END
$$;

CREATE FUNCTION PartyTotalsTruncate() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    DELETE FROM tblPartyTotals;
    RETURN NULL;
END
$$;

CREATE TRIGGER trPartyTotals_Lock BEFORE INSERT OR UPDATE OR DELETE OR TRUNCATE ON tblPartyBalance
FOR EACH STATEMENT EXECUTE FUNCTION PartyTotalsLock();

CREATE TRIGGER trPartyTotals_Insert AFTER INSERT ON tblPartyBalance
REFERENCING NEW TABLE AS NewRows FOR EACH STATEMENT EXECUTE FUNCTION PartyTotalsApply();

CREATE TRIGGER trPartyTotals_Update AFTER UPDATE ON tblPartyBalance
REFERENCING OLD TABLE AS OldRows NEW TABLE AS NewRows FOR EACH STATEMENT EXECUTE FUNCTION PartyTotalsApply();

CREATE TRIGGER trPartyTotals_Delete AFTER DELETE ON tblPartyBalance
REFERENCING OLD TABLE AS OldRows FOR EACH STATEMENT EXECUTE FUNCTION PartyTotalsApply();

CREATE TRIGGER trPartyTotals_Truncate AFTER TRUNCATE ON tblPartyBalance
FOR EACH STATEMENT EXECUTE FUNCTION PartyTotalsTruncate();

-- The report period of the parameter row, for the views that add the
-- monthly totals up to a day: SMonth, the first day of SDate's month;
-- EMonth, the first day of the month of the day after EDate (so a period
-- that ends with its month reads no posting of that month).
CREATE VIEW ReportPeriod AS
SELECT q.SDate AS SDate, q.EDate AS EDate,
       CAST(date_trunc('month', q.SDate) AS DATE) AS SMonth,
       CAST(date_trunc('month', q.EDate + 1) AS DATE) AS EMonth
FROM tblQVClientInfo q;
