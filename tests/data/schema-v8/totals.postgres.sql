-- The triggers that keep tblPartyTotals and tblPartyDayTotals (totals.sql)
-- exact on PostgreSQL.
--
-- Each statement on tblPartyBalance first takes the totals' lock, before it
-- touches a posting, and keeps it until its transaction ends: writers of
-- postings follow one another, so no two of them ever wait for each other's
-- totals rows (which, taken in different orders, would deadlock). A writer
-- that takes a numbering lock takes it before its first posting.
-- After the statement, its rows are added up per account and month, and
-- per account and day, from the transition tables and applied in one
-- statement each: a voucher of twenty lines or a year's rows in one go.
-- The setting korvant.totals_aside set to "on" for one statement of a
-- transaction leaves its totals to the writer (core/data/TriggersAside.h).

-- Every posting written rewrites a totals row: pages kept half empty let
-- PostgreSQL rewrite a row in its own page and prune the old one there
-- (no indexed column changes), so the table stays as small as its rows
-- rather than growing with every posting ever written.
ALTER TABLE tblPartyTotals SET (fillfactor = 50);
ALTER TABLE tblPartyDayTotals SET (fillfactor = 50);

CREATE FUNCTION PartyTotalsLock() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    LOCK TABLE tblPartyTotals IN SHARE ROW EXCLUSIVE MODE;
    RETURN NULL;
END
$$;

CREATE FUNCTION PartyTotalsApply() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    -- A bulk write that puts the totals right itself, set-based, in its own
    -- transaction (the end of a year's delete, an account's change of code)
    -- sets them aside for its one statement.
    IF current_setting('korvant.totals_aside', true) = 'on' THEN
        RETURN NULL;
    END IF;
    IF TG_OP = 'INSERT' THEN
        INSERT INTO tblPartyTotals (PartyCode, VMonth, Postings, PartyDR, PartyCR, PartyBalance, LastDate)
        SELECT n.PartyCode, date_trunc('month', n.VDate)::date, COUNT(*), SUM(n.PartyDR), SUM(n.PartyCR),
               SUM(n.PartyBalance), MAX(n.VDate)
        FROM NewRows n GROUP BY 1, 2 ORDER BY 1, 2
        ON CONFLICT (PartyCode, VMonth) DO UPDATE SET Postings = tblPartyTotals.Postings + EXCLUDED.Postings,
            PartyDR = tblPartyTotals.PartyDR + EXCLUDED.PartyDR, PartyCR = tblPartyTotals.PartyCR + EXCLUDED.PartyCR,
            PartyBalance = tblPartyTotals.PartyBalance + EXCLUDED.PartyBalance,
            LastDate = GREATEST(tblPartyTotals.LastDate, EXCLUDED.LastDate);
        INSERT INTO tblPartyDayTotals (PartyCode, VDate, Postings, PartyDR, PartyCR, PartyBalance)
        SELECT n.PartyCode, n.VDate, COUNT(*), SUM(n.PartyDR), SUM(n.PartyCR), SUM(n.PartyBalance)
        FROM NewRows n GROUP BY 1, 2 ORDER BY 1, 2
        ON CONFLICT (PartyCode, VDate) DO UPDATE SET Postings = tblPartyDayTotals.Postings + EXCLUDED.Postings,
            PartyDR = tblPartyDayTotals.PartyDR + EXCLUDED.PartyDR,
            PartyCR = tblPartyDayTotals.PartyCR + EXCLUDED.PartyCR,
            PartyBalance = tblPartyDayTotals.PartyBalance + EXCLUDED.PartyBalance;
    ELSIF TG_OP = 'DELETE' THEN
        INSERT INTO tblPartyTotals (PartyCode, VMonth, Postings, PartyDR, PartyCR, PartyBalance)
        SELECT o.PartyCode, date_trunc('month', o.VDate)::date, -COUNT(*), -SUM(o.PartyDR), -SUM(o.PartyCR),
               -SUM(o.PartyBalance)
        FROM OldRows o GROUP BY 1, 2 ORDER BY 1, 2
        ON CONFLICT (PartyCode, VMonth) DO UPDATE SET Postings = tblPartyTotals.Postings + EXCLUDED.Postings,
            PartyDR = tblPartyTotals.PartyDR + EXCLUDED.PartyDR, PartyCR = tblPartyTotals.PartyCR + EXCLUDED.PartyCR,
            PartyBalance = tblPartyTotals.PartyBalance + EXCLUDED.PartyBalance;
        INSERT INTO tblPartyDayTotals (PartyCode, VDate, Postings, PartyDR, PartyCR, PartyBalance)
        SELECT o.PartyCode, o.VDate, -COUNT(*), -SUM(o.PartyDR), -SUM(o.PartyCR), -SUM(o.PartyBalance)
        FROM OldRows o GROUP BY 1, 2 ORDER BY 1, 2
        ON CONFLICT (PartyCode, VDate) DO UPDATE SET Postings = tblPartyDayTotals.Postings + EXCLUDED.Postings,
            PartyDR = tblPartyDayTotals.PartyDR + EXCLUDED.PartyDR,
            PartyCR = tblPartyDayTotals.PartyCR + EXCLUDED.PartyCR,
            PartyBalance = tblPartyDayTotals.PartyBalance + EXCLUDED.PartyBalance;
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
        INSERT INTO tblPartyDayTotals (PartyCode, VDate, Postings, PartyDR, PartyCR, PartyBalance)
        SELECT d.PartyCode, d.VDate, SUM(d.Postings), SUM(d.PartyDR), SUM(d.PartyCR), SUM(d.PartyBalance)
        FROM (SELECT n.PartyCode AS PartyCode, n.VDate AS VDate, 1 AS Postings, n.PartyDR AS PartyDR,
                     n.PartyCR AS PartyCR, n.PartyBalance AS PartyBalance
              FROM NewRows n
              UNION ALL
              SELECT o.PartyCode, o.VDate, -1, -o.PartyDR, -o.PartyCR, -o.PartyBalance
              FROM OldRows o) d
        GROUP BY d.PartyCode, d.VDate
        HAVING SUM(d.Postings) <> 0 OR SUM(d.PartyDR) <> 0 OR SUM(d.PartyCR) <> 0 OR SUM(d.PartyBalance) <> 0
        ORDER BY d.PartyCode, d.VDate
        ON CONFLICT (PartyCode, VDate) DO UPDATE SET Postings = tblPartyDayTotals.Postings + EXCLUDED.Postings,
            PartyDR = tblPartyDayTotals.PartyDR + EXCLUDED.PartyDR,
            PartyCR = tblPartyDayTotals.PartyCR + EXCLUDED.PartyCR,
            PartyBalance = tblPartyDayTotals.PartyBalance + EXCLUDED.PartyBalance;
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
    DELETE FROM tblPartyDayTotals;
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
-- monthly totals up to a day. A day on a period's edge falls inside a
-- month: the months before the boundary nearer to it (SCut for SDate, ECut
-- for the day after EDate: the first of the month 15 days on) come from the
-- totals whole, and the days between the boundary and the edge from the
-- postings, added when the boundary comes first (SSign, ESign 1) and taken
-- away when it comes after (-1), so an edge never reads more than 15 days.
-- SFrom to STo and EFrom to ETo are those days, both included; SPart and
-- EPart their month; LastCut the later boundary. Each column is one small
-- expression of the parameter row: the views read it in many places, and
-- the server writes out every expression a column stands on wherever it
-- is read.
CREATE VIEW ReportPeriod AS
SELECT p.SDate AS SDate, p.EDate AS EDate,
       p.SCut AS SCut,
       CASE WHEN p.SCut <= p.SDate THEN p.SCut ELSE p.SDate END AS SFrom,
       CASE WHEN p.SCut <= p.SDate THEN p.SDate ELSE p.SCut END - 1 AS STo,
       CASE WHEN p.SCut <= p.SDate THEN 1 ELSE -1 END AS SSign,
       CAST(date_trunc('month', p.SDate) AS DATE) AS SPart,
       p.ECut AS ECut,
       CASE WHEN p.ECut <= p.EDate THEN p.ECut ELSE p.EDate + 1 END AS EFrom,
       CASE WHEN p.ECut <= p.EDate THEN p.EDate ELSE p.ECut - 1 END AS ETo,
       CASE WHEN p.ECut <= p.EDate THEN 1 ELSE -1 END AS ESign,
       CASE WHEN p.ECut <= p.EDate THEN p.ECut ELSE CAST(p.ECut - INTERVAL '1 month' AS DATE) END AS EPart,
       GREATEST(p.SCut, p.ECut) AS LastCut
FROM (SELECT q.SDate AS SDate, q.EDate AS EDate,
             CAST(date_trunc('month', q.SDate + 15) AS DATE) AS SCut,
             CAST(date_trunc('month', q.EDate + 16) AS DATE) AS ECut
      FROM tblQVClientInfo q) p;

-- Per code, the days on a period's edge (ReportPeriod), signed, to go with
-- the totals of the months before the edge's boundary, from the day totals:
-- a row per account and day, however many postings the days hold.
-- Read account by account (the codes posted to in that month, from the
-- totals), each by a lateral read of its own range of the day totals'
-- key: the server estimates a range of the parameter
-- row as a few rows whatever it holds, and a lateral read per account has
-- no other plan to fall into. The edge's days come in as columns of one
-- row rather than as subqueries inside the lateral read, which the server
-- would evaluate again for every account.
CREATE VIEW PartyStartDays AS
SELECT t.PartyCode AS PartyCode, d.Postings AS Postings, d.PartyDR AS PartyDR, d.PartyCR AS PartyCR,
       d.PartyBalance AS PartyBalance
FROM (SELECT MAX(r.SFrom) AS DayFrom, MAX(r.STo) AS DayTo, MAX(r.SSign) AS Sign, MAX(r.SPart) AS Month
      FROM ReportPeriod r) e
JOIN tblPartyTotals t ON t.VMonth = e.Month AND e.DayFrom <= e.DayTo
CROSS JOIN LATERAL (
    SELECT CAST(e.Sign * SUM(b.Postings) AS BIGINT) AS Postings,
           CAST(e.Sign * SUM(b.PartyDR) AS BIGINT) AS PartyDR,
           CAST(e.Sign * SUM(b.PartyCR) AS BIGINT) AS PartyCR,
           CAST(e.Sign * SUM(b.PartyBalance) AS BIGINT) AS PartyBalance
    FROM tblPartyDayTotals b
    WHERE b.PartyCode = t.PartyCode AND b.VDate >= e.DayFrom AND b.VDate <= e.DayTo
    HAVING COUNT(*) > 0) d;

CREATE VIEW PartyEndDays AS
SELECT t.PartyCode AS PartyCode, d.Postings AS Postings, d.PartyDR AS PartyDR, d.PartyCR AS PartyCR,
       d.PartyBalance AS PartyBalance
FROM (SELECT MAX(r.EFrom) AS DayFrom, MAX(r.ETo) AS DayTo, MAX(r.ESign) AS Sign, MAX(r.EPart) AS Month
      FROM ReportPeriod r) e
JOIN tblPartyTotals t ON t.VMonth = e.Month AND e.DayFrom <= e.DayTo
CROSS JOIN LATERAL (
    SELECT CAST(e.Sign * SUM(b.Postings) AS BIGINT) AS Postings,
           CAST(e.Sign * SUM(b.PartyDR) AS BIGINT) AS PartyDR,
           CAST(e.Sign * SUM(b.PartyCR) AS BIGINT) AS PartyCR,
           CAST(e.Sign * SUM(b.PartyBalance) AS BIGINT) AS PartyBalance
    FROM tblPartyDayTotals b
    WHERE b.PartyCode = t.PartyCode AND b.VDate >= e.DayFrom AND b.VDate <= e.DayTo
    HAVING COUNT(*) > 0) d;
