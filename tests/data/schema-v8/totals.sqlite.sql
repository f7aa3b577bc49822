-- The triggers that keep tblPartyTotals and tblPartyDayTotals (totals.sql)
-- exact on SQLite: one statement each, run for every posting written.
-- SQLite has one writer at a time, so the totals of two workstations never
-- interleave. Dates are ISO text here: a month's first day is the date's
-- first eight characters and "01", and no day of it comes after those
-- characters and "31", so no month is computed past 9999-12-31 (where
-- SQLite's date() gives NULL). A month's last date is looked up again only
-- when its posting of that date goes.
--
-- SQLite turns a sum that passes the 64-bit range into a floating value
-- without a word. A month's or a day's row is rewritten only after its
-- three new sums are found whole numbers (the test sits in its count of
-- postings); else the statement fails whole, in the words the connection
-- also gives PostgreSQL's "bigint out of range" (core/data/DbConnection.h).

CREATE TRIGGER trPartyTotals_Insert AFTER INSERT ON tblPartyBalance
BEGIN
    INSERT INTO tblPartyTotals (PartyCode, VMonth, Postings, PartyDR, PartyCR, PartyBalance, LastDate)
    VALUES (NEW.PartyCode, substr(NEW.VDate, 1, 8) || '01', 1, NEW.PartyDR, NEW.PartyCR, NEW.PartyBalance, NEW.VDate)
    ON CONFLICT (PartyCode, VMonth) DO UPDATE SET
        Postings = CASE WHEN typeof(PartyDR + excluded.PartyDR) = 'integer' AND typeof(PartyCR + excluded.PartyCR) = 'integer'
                             AND typeof(PartyBalance + excluded.PartyBalance) = 'integer' THEN Postings + 1
                        ELSE RAISE(ABORT, 'Total is too large, it would pass the largest amount the books can hold (922,337,203,685,477.5807)') END,
        PartyDR = PartyDR + excluded.PartyDR, PartyCR = PartyCR + excluded.PartyCR,
        PartyBalance = PartyBalance + excluded.PartyBalance,
        LastDate = CASE WHEN LastDate IS NULL OR excluded.LastDate > LastDate THEN excluded.LastDate ELSE LastDate END; END;

CREATE TRIGGER trPartyTotals_Delete AFTER DELETE ON tblPartyBalance
BEGIN
    UPDATE tblPartyTotals SET
        Postings = CASE WHEN typeof(PartyDR - OLD.PartyDR) = 'integer' AND typeof(PartyCR - OLD.PartyCR) = 'integer'
                             AND typeof(PartyBalance - OLD.PartyBalance) = 'integer' THEN Postings - 1
                        ELSE RAISE(ABORT, 'Total is too large, it would pass the largest amount the books can hold (922,337,203,685,477.5807)') END,
        PartyDR = PartyDR - OLD.PartyDR,
        PartyCR = PartyCR - OLD.PartyCR, PartyBalance = PartyBalance - OLD.PartyBalance,
        LastDate = CASE WHEN OLD.VDate < LastDate THEN LastDate
                        ELSE (SELECT MAX(b.VDate) FROM tblPartyBalance b WHERE b.PartyCode = OLD.PartyCode
                              AND b.VDate >= substr(OLD.VDate, 1, 8) || '01'
                              AND b.VDate <= substr(OLD.VDate, 1, 8) || '31') END
    WHERE PartyCode = OLD.PartyCode AND VMonth = substr(OLD.VDate, 1, 8) || '01'; END;

-- An update is the old row taken away and the new one added (two triggers,
-- as a trigger here holds one statement); one that changes none of the
-- totalled columns changes nothing.
CREATE TRIGGER trPartyTotals_UpdateOld AFTER UPDATE OF PartyCode, VDate, PartyDR, PartyCR, PartyBalance ON tblPartyBalance
WHEN OLD.PartyCode IS NOT NEW.PartyCode OR OLD.VDate IS NOT NEW.VDate OR OLD.PartyDR IS NOT NEW.PartyDR
     OR OLD.PartyCR IS NOT NEW.PartyCR OR OLD.PartyBalance IS NOT NEW.PartyBalance
BEGIN
    UPDATE tblPartyTotals SET
        Postings = CASE WHEN typeof(PartyDR - OLD.PartyDR) = 'integer' AND typeof(PartyCR - OLD.PartyCR) = 'integer'
                             AND typeof(PartyBalance - OLD.PartyBalance) = 'integer' THEN Postings - 1
                        ELSE RAISE(ABORT, 'Total is too large, it would pass the largest amount the books can hold (922,337,203,685,477.5807)') END,
        PartyDR = PartyDR - OLD.PartyDR,
        PartyCR = PartyCR - OLD.PartyCR, PartyBalance = PartyBalance - OLD.PartyBalance,
        LastDate = CASE WHEN OLD.VDate < LastDate THEN LastDate
                        ELSE (SELECT MAX(b.VDate) FROM tblPartyBalance b WHERE b.PartyCode = OLD.PartyCode
                              AND b.VDate >= substr(OLD.VDate, 1, 8) || '01'
                              AND b.VDate <= substr(OLD.VDate, 1, 8) || '31') END
    WHERE PartyCode = OLD.PartyCode AND VMonth = substr(OLD.VDate, 1, 8) || '01'; END;

CREATE TRIGGER trPartyTotals_UpdateNew AFTER UPDATE OF PartyCode, VDate, PartyDR, PartyCR, PartyBalance ON tblPartyBalance
WHEN OLD.PartyCode IS NOT NEW.PartyCode OR OLD.VDate IS NOT NEW.VDate OR OLD.PartyDR IS NOT NEW.PartyDR
     OR OLD.PartyCR IS NOT NEW.PartyCR OR OLD.PartyBalance IS NOT NEW.PartyBalance
BEGIN
    INSERT INTO tblPartyTotals (PartyCode, VMonth, Postings, PartyDR, PartyCR, PartyBalance, LastDate)
    VALUES (NEW.PartyCode, substr(NEW.VDate, 1, 8) || '01', 1, NEW.PartyDR, NEW.PartyCR, NEW.PartyBalance, NEW.VDate)
    ON CONFLICT (PartyCode, VMonth) DO UPDATE SET
        Postings = CASE WHEN typeof(PartyDR + excluded.PartyDR) = 'integer' AND typeof(PartyCR + excluded.PartyCR) = 'integer'
                             AND typeof(PartyBalance + excluded.PartyBalance) = 'integer' THEN Postings + 1
                        ELSE RAISE(ABORT, 'Total is too large, it would pass the largest amount the books can hold (922,337,203,685,477.5807)') END,
        PartyDR = PartyDR + excluded.PartyDR, PartyCR = PartyCR + excluded.PartyCR,
        PartyBalance = PartyBalance + excluded.PartyBalance,
        LastDate = CASE WHEN LastDate IS NULL OR excluded.LastDate > LastDate THEN excluded.LastDate ELSE LastDate END; END;

-- tblPartyDayTotals the same way, a row per account and day.
CREATE TRIGGER trPartyDayTotals_Insert AFTER INSERT ON tblPartyBalance
BEGIN
    INSERT INTO tblPartyDayTotals (PartyCode, VDate, Postings, PartyDR, PartyCR, PartyBalance)
    VALUES (NEW.PartyCode, NEW.VDate, 1, NEW.PartyDR, NEW.PartyCR, NEW.PartyBalance)
    ON CONFLICT (PartyCode, VDate) DO UPDATE SET
        Postings = CASE WHEN typeof(PartyDR + excluded.PartyDR) = 'integer' AND typeof(PartyCR + excluded.PartyCR) = 'integer'
                             AND typeof(PartyBalance + excluded.PartyBalance) = 'integer' THEN Postings + 1
                        ELSE RAISE(ABORT, 'Total is too large, it would pass the largest amount the books can hold (922,337,203,685,477.5807)') END,
        PartyDR = PartyDR + excluded.PartyDR, PartyCR = PartyCR + excluded.PartyCR,
        PartyBalance = PartyBalance + excluded.PartyBalance; END;

CREATE TRIGGER trPartyDayTotals_Delete AFTER DELETE ON tblPartyBalance
BEGIN
    UPDATE tblPartyDayTotals SET
        Postings = CASE WHEN typeof(PartyDR - OLD.PartyDR) = 'integer' AND typeof(PartyCR - OLD.PartyCR) = 'integer'
                             AND typeof(PartyBalance - OLD.PartyBalance) = 'integer' THEN Postings - 1
                        ELSE RAISE(ABORT, 'Total is too large, it would pass the largest amount the books can hold (922,337,203,685,477.5807)') END,
        PartyDR = PartyDR - OLD.PartyDR,
        PartyCR = PartyCR - OLD.PartyCR, PartyBalance = PartyBalance - OLD.PartyBalance
    WHERE PartyCode = OLD.PartyCode AND VDate = OLD.VDate; END;

CREATE TRIGGER trPartyDayTotals_UpdateOld AFTER UPDATE OF PartyCode, VDate, PartyDR, PartyCR, PartyBalance ON tblPartyBalance
WHEN OLD.PartyCode IS NOT NEW.PartyCode OR OLD.VDate IS NOT NEW.VDate OR OLD.PartyDR IS NOT NEW.PartyDR
     OR OLD.PartyCR IS NOT NEW.PartyCR OR OLD.PartyBalance IS NOT NEW.PartyBalance
BEGIN
    UPDATE tblPartyDayTotals SET
        Postings = CASE WHEN typeof(PartyDR - OLD.PartyDR) = 'integer' AND typeof(PartyCR - OLD.PartyCR) = 'integer'
                             AND typeof(PartyBalance - OLD.PartyBalance) = 'integer' THEN Postings - 1
                        ELSE RAISE(ABORT, 'Total is too large, it would pass the largest amount the books can hold (922,337,203,685,477.5807)') END,
        PartyDR = PartyDR - OLD.PartyDR,
        PartyCR = PartyCR - OLD.PartyCR, PartyBalance = PartyBalance - OLD.PartyBalance
    WHERE PartyCode = OLD.PartyCode AND VDate = OLD.VDate; END;

CREATE TRIGGER trPartyDayTotals_UpdateNew AFTER UPDATE OF PartyCode, VDate, PartyDR, PartyCR, PartyBalance ON tblPartyBalance
WHEN OLD.PartyCode IS NOT NEW.PartyCode OR OLD.VDate IS NOT NEW.VDate OR OLD.PartyDR IS NOT NEW.PartyDR
     OR OLD.PartyCR IS NOT NEW.PartyCR OR OLD.PartyBalance IS NOT NEW.PartyBalance
BEGIN
    INSERT INTO tblPartyDayTotals (PartyCode, VDate, Postings, PartyDR, PartyCR, PartyBalance)
    VALUES (NEW.PartyCode, NEW.VDate, 1, NEW.PartyDR, NEW.PartyCR, NEW.PartyBalance)
    ON CONFLICT (PartyCode, VDate) DO UPDATE SET
        Postings = CASE WHEN typeof(PartyDR + excluded.PartyDR) = 'integer' AND typeof(PartyCR + excluded.PartyCR) = 'integer'
                             AND typeof(PartyBalance + excluded.PartyBalance) = 'integer' THEN Postings + 1
                        ELSE RAISE(ABORT, 'Total is too large, it would pass the largest amount the books can hold (922,337,203,685,477.5807)') END,
        PartyDR = PartyDR + excluded.PartyDR, PartyCR = PartyCR + excluded.PartyCR,
        PartyBalance = PartyBalance + excluded.PartyBalance; END;

-- The report period of the parameter row, for the views that add the
-- monthly totals up to a day. A day on a period's edge falls inside a
-- month: the months before the boundary nearer to it (SCut for SDate, ECut
-- for the day after EDate: the first of the month 15 days on) come from the
-- totals whole, and the days between the boundary and the edge from the
-- postings, added when the boundary comes first (SSign, ESign 1) and taken
-- away when it comes after (-1), so an edge never reads more than 15 days.
-- SFrom to STo and EFrom to ETo are those days, both included; SPart and
-- EPart their month; LastCut the later boundary. There is no day after
-- 9999-12-31 here (SQLite's date() gives NULL): an edge whose boundary
-- would be past it takes its own month's first day.
CREATE VIEW ReportPeriod AS
SELECT p.SDate AS SDate, p.EDate AS EDate,
       p.SCut AS SCut,
       CASE WHEN p.SCut <= p.SDate THEN p.SCut ELSE p.SDate END AS SFrom,
       date(CASE WHEN p.SCut <= p.SDate THEN p.SDate ELSE p.SCut END, '-1 day') AS STo,
       CASE WHEN p.SCut <= p.SDate THEN 1 ELSE -1 END AS SSign,
       date(p.SDate, 'start of month') AS SPart,
       p.ECut AS ECut,
       CASE WHEN p.ECut <= p.EDate THEN p.ECut ELSE date(p.EDate, '+1 day') END AS EFrom,
       CASE WHEN p.ECut <= p.EDate THEN p.EDate ELSE date(p.ECut, '-1 day') END AS ETo,
       CASE WHEN p.ECut <= p.EDate THEN 1 ELSE -1 END AS ESign,
       CASE WHEN p.ECut <= p.EDate THEN p.ECut ELSE date(p.ECut, '-1 month') END AS EPart,
       CASE WHEN p.ECut IS NULL OR p.SCut > p.ECut THEN p.SCut ELSE p.ECut END AS LastCut
FROM (SELECT q.SDate AS SDate, q.EDate AS EDate,
             COALESCE(date(q.SDate, '+15 days', 'start of month'), date(q.SDate, 'start of month')) AS SCut,
             COALESCE(date(q.EDate, '+16 days', 'start of month'), date(q.EDate, 'start of month')) AS ECut
      FROM tblQVClientInfo q) p;

-- Per code, the days on a period's edge (ReportPeriod), signed, to go
-- with the totals of the months before the edge's boundary, from the day
-- totals: a row per account and day, however many postings the days hold.
-- Read account by account in code order (the codes posted to in that
-- month, from the totals' key: CROSS JOIN keeps them the outer loop, and
-- the unary + keeps the month's own index, out of code order, from serving
-- them), each through the day totals' key: the groups come in order, so
-- nothing is sorted.
-- The sign goes on each day, so a sum past the 64-bit range fails.
CREATE VIEW PartyStartDays AS
SELECT t.PartyCode AS PartyCode,
       SUM((SELECT MAX(r.SSign) FROM ReportPeriod r) * b.Postings) AS Postings,
       SUM((SELECT MAX(r.SSign) FROM ReportPeriod r) * b.PartyDR) AS PartyDR,
       SUM((SELECT MAX(r.SSign) FROM ReportPeriod r) * b.PartyCR) AS PartyCR,
       SUM((SELECT MAX(r.SSign) FROM ReportPeriod r) * b.PartyBalance) AS PartyBalance
FROM tblPartyTotals t CROSS JOIN tblPartyDayTotals b
WHERE +t.VMonth = (SELECT MAX(r.SPart) FROM ReportPeriod r)
  AND (SELECT MAX(r.SFrom) FROM ReportPeriod r) <= (SELECT MAX(r.STo) FROM ReportPeriod r)
  AND b.PartyCode = t.PartyCode
  AND b.VDate >= (SELECT MAX(r.SFrom) FROM ReportPeriod r)
  AND b.VDate <= (SELECT MAX(r.STo) FROM ReportPeriod r)
GROUP BY t.PartyCode;

CREATE VIEW PartyEndDays AS
SELECT t.PartyCode AS PartyCode,
       SUM((SELECT MAX(r.ESign) FROM ReportPeriod r) * b.Postings) AS Postings,
       SUM((SELECT MAX(r.ESign) FROM ReportPeriod r) * b.PartyDR) AS PartyDR,
       SUM((SELECT MAX(r.ESign) FROM ReportPeriod r) * b.PartyCR) AS PartyCR,
       SUM((SELECT MAX(r.ESign) FROM ReportPeriod r) * b.PartyBalance) AS PartyBalance
FROM tblPartyTotals t CROSS JOIN tblPartyDayTotals b
WHERE +t.VMonth = (SELECT MAX(r.EPart) FROM ReportPeriod r)
  AND (SELECT MAX(r.EFrom) FROM ReportPeriod r) <= (SELECT MAX(r.ETo) FROM ReportPeriod r)
  AND b.PartyCode = t.PartyCode
  AND b.VDate >= (SELECT MAX(r.EFrom) FROM ReportPeriod r)
  AND b.VDate <= (SELECT MAX(r.ETo) FROM ReportPeriod r)
GROUP BY t.PartyCode;
