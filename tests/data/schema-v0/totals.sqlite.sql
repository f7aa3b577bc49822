-- The triggers that keep tblPartyTotals (totals.sql) exact on SQLite: one
-- statement each, run for every posting written. SQLite has one writer at a
-- time, so the totals of two workstations never interleave. Dates are ISO
-- text here: a month's first day is the date's first eight characters and
-- "01". A month's last date is looked up again only when its posting of
-- that date goes.

CREATE TRIGGER trPartyTotals_Insert AFTER INSERT ON tblPartyBalance
BEGIN
    INSERT INTO tblPartyTotals (PartyCode, VMonth, Postings, PartyDR, PartyCR, PartyBalance, LastDate)
    VALUES (NEW.PartyCode, substr(NEW.VDate, 1, 8) || '01', 1, NEW.PartyDR, NEW.PartyCR, NEW.PartyBalance, NEW.VDate)
    ON CONFLICT (PartyCode, VMonth) DO UPDATE SET Postings = Postings + 1,
        PartyDR = PartyDR + excluded.PartyDR, PartyCR = PartyCR + excluded.PartyCR,
        PartyBalance = PartyBalance + excluded.PartyBalance,
        LastDate = CASE WHEN LastDate IS NULL OR excluded.LastDate > LastDate THEN excluded.LastDate ELSE LastDate END; END;

CREATE TRIGGER trPartyTotals_Delete AFTER DELETE ON tblPartyBalance
BEGIN
    UPDATE tblPartyTotals SET Postings = Postings - 1, PartyDR = PartyDR - OLD.PartyDR,
        PartyCR = PartyCR - OLD.PartyCR, PartyBalance = PartyBalance - OLD.PartyBalance,
        LastDate = CASE WHEN OLD.VDate < LastDate THEN LastDate
                        ELSE (SELECT MAX(b.VDate) FROM tblPartyBalance b WHERE b.PartyCode = OLD.PartyCode
                              AND b.VDate >= substr(OLD.VDate, 1, 8) || '01'
                              AND b.VDate < date(substr(OLD.VDate, 1, 8) || '01', '+1 month')) END
    WHERE PartyCode = OLD.PartyCode AND VMonth = substr(OLD.VDate, 1, 8) || '01'; END;

-- An update is the old row taken away and the new one added (two triggers,
-- as a trigger here holds one statement); one that changes none of the
-- totalled columns changes nothing.
CREATE TRIGGER trPartyTotals_UpdateOld AFTER UPDATE OF PartyCode, VDate, PartyDR, PartyCR, PartyBalance ON tblPartyBalance
WHEN OLD.PartyCode IS NOT NEW.PartyCode OR OLD.VDate IS NOT NEW.VDate OR OLD.PartyDR IS NOT NEW.PartyDR
     OR OLD.PartyCR IS NOT NEW.PartyCR OR OLD.PartyBalance IS NOT NEW.PartyBalance
BEGIN
    UPDATE tblPartyTotals SET Postings = Postings - 1, PartyDR = PartyDR - OLD.PartyDR,
        PartyCR = PartyCR - OLD.PartyCR, PartyBalance = PartyBalance - OLD.PartyBalance,
        LastDate = CASE WHEN OLD.VDate < LastDate THEN LastDate
                        ELSE (SELECT MAX(b.VDate) FROM tblPartyBalance b WHERE b.PartyCode = OLD.PartyCode
                              AND b.VDate >= substr(OLD.VDate, 1, 8) || '01'
                              AND b.VDate < date(substr(OLD.VDate, 1, 8) || '01', '+1 month')) END
    WHERE PartyCode = OLD.PartyCode AND VMonth = substr(OLD.VDate, 1, 8) || '01'; END;

CREATE TRIGGER trPartyTotals_UpdateNew AFTER UPDATE OF PartyCode, VDate, PartyDR, PartyCR, PartyBalance ON tblPartyBalance
WHEN OLD.PartyCode IS NOT NEW.PartyCode OR OLD.VDate IS NOT NEW.VDate OR OLD.PartyDR IS NOT NEW.PartyDR
     OR OLD.PartyCR IS NOT NEW.PartyCR OR OLD.PartyBalance IS NOT NEW.PartyBalance
BEGIN
    INSERT INTO tblPartyTotals (PartyCode, VMonth, Postings, PartyDR, PartyCR, PartyBalance, LastDate)
    VALUES (NEW.PartyCode, substr(NEW.VDate, 1, 8) || '01', 1, NEW.PartyDR, NEW.PartyCR, NEW.PartyBalance, NEW.VDate)
    ON CONFLICT (PartyCode, VMonth) DO UPDATE SET Postings = Postings + 1,
        PartyDR = PartyDR + excluded.PartyDR, PartyCR = PartyCR + excluded.PartyCR,
        PartyBalance = PartyBalance + excluded.PartyBalance,
        LastDate = CASE WHEN LastDate IS NULL OR excluded.LastDate > LastDate THEN excluded.LastDate ELSE LastDate END; END;

-- The report period of the parameter row, for the views that add the
-- monthly totals up to a day: SMonth, the first day of SDate's month;
-- EMonth, the first day of the month of the day after EDate (so a period
-- that ends with its month reads no posting of that month).
CREATE VIEW ReportPeriod AS
SELECT q.SDate AS SDate, q.EDate AS EDate,
       date(q.SDate, 'start of month') AS SMonth, date(q.EDate, '+1 day', 'start of month') AS EMonth
FROM tblQVClientInfo q;
