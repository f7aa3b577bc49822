-- Report data sources: the views the report definitions read by name
-- (core/report/ReportLaunch.h). A view that takes parameters reads them from the
-- one row of tblQVClientInfo, which the launch writes in the same
-- transaction as it reads the view.

-- The chart of accounts, one row per account, with the account's group
-- (its first five characters) and the name of the group account
-- ("##-##-000") heading it. IsGroup is 1 for the group accounts themselves.
CREATE VIEW ChartOfAccount AS
SELECT p.PartyCode AS PartyCode,
       p.PartyName AS PartyName,
       p.PartyAddress AS PartyAddress,
       p.PartyPhone AS PartyPhone,
       p.PartyFax AS PartyFax,
       p.PartyEmail AS PartyEmail,
       p.PartyDesc AS PartyDesc,
       p.CareOf AS CareOf,
       p.CreditLimit AS CreditLimit,
       SUBSTR(p.PartyCode, 1, 2) AS ClassCode,
       SUBSTR(p.PartyCode, 1, 5) AS GroupCode,
       g.PartyName AS GroupName,
       CASE WHEN p.PartyCode LIKE '__-__-000' THEN 1 ELSE 0 END AS IsGroup
FROM tblPartyInfo p
LEFT JOIN tblPartyInfo g ON g.PartyCode = SUBSTR(p.PartyCode, 1, 6) || '000';

-- Every account's postings to date, summed from its monthly totals, with
-- the date of its latest posting.
CREATE VIEW PartyTotalsUptoDate AS
SELECT t.PartyCode AS PartyCode,
       CAST(SUM(t.Postings) AS BIGINT) AS Postings,
       MAX(t.LastDate) AS LastDate,
       CAST(SUM(t.PartyDR) AS BIGINT) AS PartyDR,
       CAST(SUM(t.PartyCR) AS BIGINT) AS PartyCR,
       CAST(SUM(t.PartyBalance) AS BIGINT) AS PartyBalance
FROM tblPartyTotals t
GROUP BY t.PartyCode;

-- The ledger behind each account: its postings to date, summed (from the
-- monthly totals, tblPartyTotals). One row per account that has postings;
-- the account's name is its current one, or for a code that is in no
-- account the name of its latest posting.
CREATE VIEW LedgerLink AS
SELECT t.PartyCode AS PartyCode,
       COALESCE(p.PartyName, (SELECT n.PartyName FROM tblPartyBalance n WHERE n.PartyCode = t.PartyCode
                              ORDER BY n.VDate DESC LIMIT 1)) AS PartyName,
       SUBSTR(t.PartyCode, 1, 2) AS ClassCode,
       t.Postings AS Postings,
       t.LastDate AS LastDate,
       t.PartyDR AS PartyDR,
       t.PartyCR AS PartyCR,
       t.PartyBalance AS PartyBalance
FROM PartyTotalsUptoDate t
LEFT JOIN tblPartyInfo p ON p.PartyCode = t.PartyCode
WHERE t.Postings > 0;

-- The ledger of an account, voucher printing and the voucher listings.
-- Their parameters are read as scalar subqueries of the parameter row, so
-- the database treats them as constants and reaches the postings through
-- their indexes.

-- The entry date is what record tracking selects by; each day's postings
-- come from it in the listing's order (date, voucher type and number), so
-- the days of a period are merged into that order, none sorted.
CREATE INDEX ix_PartyBalance_EntryDate ON tblPartyBalance (EntryDate, VDate, VoucherType, VoucherNo);

-- The lines of vouchers: one row per posting, with the title of its
-- voucher type. Read with the voucher key (type, number, date) as the
-- record selection, and as the voucher lines beneath each ledger line.
CREATE VIEW SingleVoucher AS
SELECT b.SrNo AS SrNo,
       b.VoucherType AS VoucherType,
       b.VoucherNo AS VoucherNo,
       b.VDate AS VDate,
       b.InvoiceNo AS InvoiceNo,
       b.PartyCode AS PartyCode,
       b.PartyName AS PartyName,
       b.PartyDR AS PartyDR,
       b.PartyCR AS PartyCR,
       b.PartyBalance AS PartyBalance,
       b.PartyDesc AS PartyDesc,
       b.CareOf AS CareOf,
       b.UserName AS UserName,
       b.EntryDate AS EntryDate,
       b.SearchDesc AS SearchDesc,
       b.RecordNo AS RecordNo,
       CASE WHEN b.VoucherNo = 0 THEN 'OPENING BALANCES'
            WHEN b.VoucherType = 'JV' THEN 'JOURNAL VOUCHER'
            WHEN b.VoucherType = 'CP' THEN 'CASH PAID VOUCHER'
            WHEN b.VoucherType = 'CR' THEN 'CASH RECEIVED VOUCHER'
            WHEN b.VoucherType = 'BP' THEN 'BANK PAID VOUCHER'
            WHEN b.VoucherType = 'BR' THEN 'BANK RECEIVED VOUCHER'
            WHEN b.VoucherType = 'IV' THEN 'INVOICE VOUCHER'
            WHEN b.VoucherType = 'OS' THEN 'OTHER SERVICES'
            WHEN b.VoucherType = 'SI' THEN 'STOCK ISSUE'
            ELSE 'VOUCHER' END AS VoucherTitle
FROM tblPartyBalance b;

-- The postings of one account (PartyCode) from SDate to EDate: the
-- ledger's postings and the ledgers by voucher type below.
CREATE VIEW LedgerOfAccountInPeriod AS
SELECT b.SrNo AS SrNo,
       b.VDate AS VDate,
       b.VoucherType AS VoucherType,
       b.VoucherNo AS VoucherNo,
       b.InvoiceNo AS InvoiceNo,
       b.PartyCode AS PartyCode,
       b.PartyName AS PartyName,
       b.PartyDesc AS PartyDesc,
       b.PartyDR AS PartyDR,
       b.PartyCR AS PartyCR,
       b.PartyBalance AS PartyBalance,
       b.SearchDesc AS SearchDesc,
       b.UserName AS UserName
FROM tblPartyBalance b
WHERE b.PartyCode = (SELECT MAX(q.PartyCode) FROM tblQVClientInfo q)
  AND b.VDate >= (SELECT MAX(q.SDate) FROM tblQVClientInfo q)
  AND b.VDate <= (SELECT MAX(q.EDate) FROM tblQVClientInfo q);

-- The ledger of one account (PartyCode) from SDate to EDate: first the
-- balance brought forward (every posting dated before SDate, LineKind 0),
-- then the postings of the period: the opening row (LineKind 1) and the
-- voucher lines (LineKind 2). LinkType ties a voucher line to the lines of
-- its voucher in SingleVoucher; opening rows are no voucher and link to
-- nothing. The brought-forward row first, then the postings by date in the
-- account index's order, so the report reads its rows in turn and neither
-- engine sorts them (ReportStream checks the order).
CREATE VIEW Ledger AS
SELECT 0 AS LineKind,
       NULL AS SrNo,
       q.SDate AS VDate,
       '' AS VoucherType,
       0 AS VoucherNo,
       '' AS LinkType,
       '' AS InvoiceNo,
       q.PartyCode AS PartyCode,
       q.PartyName AS PartyName,
       'BALANCE BROUGHT FORWARD' AS PartyDesc,
       0 AS PartyDR,
       0 AS PartyCR,
       -- The monthly totals before the boundary nearer to SDate and the
       -- days between it and SDate (ReportPeriod): half a month of
       -- postings at most, however long the account's history.
       COALESCE((SELECT CAST(SUM(t.PartyBalance) AS BIGINT) FROM tblPartyTotals t
                 WHERE t.PartyCode = q.PartyCode AND t.VMonth < (SELECT MAX(r.SCut) FROM ReportPeriod r)), 0)
       + COALESCE((SELECT MAX(r.SSign) FROM ReportPeriod r)
                  * (SELECT CAST(SUM(e.PartyBalance) AS BIGINT) FROM tblPartyBalance e
                     WHERE e.PartyCode = q.PartyCode
                       AND e.VDate >= (SELECT MAX(r.SFrom) FROM ReportPeriod r)
                       AND e.VDate <= (SELECT MAX(r.STo) FROM ReportPeriod r)), 0) AS PartyBalance,
       '' AS SearchDesc,
       '' AS UserName
FROM tblQVClientInfo q
UNION ALL
SELECT * FROM (
SELECT CASE WHEN p.VoucherNo = 0 THEN 1 ELSE 2 END AS LineKind,
       p.SrNo AS SrNo,
       p.VDate AS VDate,
       p.VoucherType AS VoucherType,
       p.VoucherNo AS VoucherNo,
       CASE WHEN p.VoucherNo = 0 THEN '' ELSE p.VoucherType END AS LinkType,
       p.InvoiceNo AS InvoiceNo,
       p.PartyCode AS PartyCode,
       p.PartyName AS PartyName,
       p.PartyDesc AS PartyDesc,
       p.PartyDR AS PartyDR,
       p.PartyCR AS PartyCR,
       p.PartyBalance AS PartyBalance,
       p.SearchDesc AS SearchDesc,
       p.UserName AS UserName
FROM LedgerOfAccountInPeriod p
ORDER BY VDate) p;

-- The account's postings of one voucher type (VoucherType). The window also
-- writes the pattern "TKT%" into PartyCode1; the ledgers select by account,
-- type and period alone, so no posting of the account is ever left out by it.
-- The type is compared as the column stands (its comparison ignores case on
-- both engines), so the account index seeks it beside the account and date
-- and a type the account never posted reads none of its rows.
CREATE VIEW LedgerOfAccountByVoucher AS
SELECT * FROM LedgerOfAccountInPeriod
WHERE VoucherType = (SELECT MAX(q.VoucherType) FROM tblQVClientInfo q);

-- The same for journal vouchers, the account's opening row included.
CREATE VIEW LedgerOfAccountByVoucherJV AS
SELECT * FROM LedgerOfAccountInPeriod
WHERE VoucherType = 'JV';

-- The cash book from SDate to EDate, from the side of the cash account
-- 19-10-001: Receipt is a debit to cash, Payment a credit, CashAmount the
-- two netted (Receipt - Payment), so that CashAmount summed over every row
-- is the cash in hand at EDate. Rows:
--   0  the cash in hand brought forward (postings dated before SDate),
--      without a date: the monthly totals before the boundary nearer to
--      SDate and the days between it and SDate (ReportPeriod), so never
--      more than half a month of postings;
--   1  the cash account's opening row, when dated in the period;
--   2  the other lines of every voucher with a cash line in the period,
--      each one's amount seen from the cash side (a party credited is cash
--      received);
--   3  for a voucher whose lines do not balance, the difference, so that a
--      voucher's rows always add up to its cash lines.
-- The brought-forward row first, then the rest by date, so the report reads
-- its rows in turn (ReportStream checks the order): the rest are read
-- through the cash account's postings of the period in the order of its
-- index, each voucher once, by its first cash line, with its lines (an
-- opening row alone), so neither engine sorts them. A voucher's net is its
-- debits less its credits (each line's balance, by the ledger's own
-- check), added up from the date index that carries them, for its first
-- cash line only.
CREATE VIEW CashVoucher AS
SELECT 0 AS LineKind,
       NULL AS VDate,
       '' AS VoucherType,
       0 AS VoucherNo,
       NULL AS SrNo,
       '19-10-001' AS PartyCode,
       'CASH IN HAND' AS PartyName,
       'CASH IN HAND BROUGHT FORWARD' AS PartyDesc,
       '' AS InvoiceNo,
       0 AS Receipt,
       0 AS Payment,
       COALESCE((SELECT CAST(SUM(t.PartyBalance) AS BIGINT) FROM tblPartyTotals t
                 WHERE t.PartyCode = '19-10-001' AND t.VMonth < (SELECT MAX(r.SCut) FROM ReportPeriod r)), 0)
       + COALESCE((SELECT MAX(r.SSign) FROM ReportPeriod r)
                  * (SELECT CAST(SUM(e.PartyBalance) AS BIGINT) FROM tblPartyBalance e
                     WHERE e.PartyCode = '19-10-001'
                       AND e.VDate >= (SELECT MAX(r.SFrom) FROM ReportPeriod r)
                       AND e.VDate <= (SELECT MAX(r.STo) FROM ReportPeriod r)), 0) AS CashAmount,
       '' AS UserName
FROM tblQVClientInfo q
UNION ALL
SELECT * FROM (
SELECT CASE WHEN k.VoucherNo = 0 THEN 1 WHEN l.PartyCode <> '19-10-001' THEN 2 ELSE 3 END AS LineKind,
       k.VDate AS VDate,
       k.VoucherType AS VoucherType,
       k.VoucherNo AS VoucherNo,
       CASE WHEN k.VoucherNo = 0 OR l.PartyCode <> '19-10-001' THEN l.SrNo END AS SrNo,
       CASE WHEN k.VoucherNo = 0 OR l.PartyCode <> '19-10-001' THEN l.PartyCode ELSE '' END AS PartyCode,
       CASE WHEN k.VoucherNo = 0 OR l.PartyCode <> '19-10-001' THEN l.PartyName ELSE 'DIFFERENCE' END AS PartyName,
       CASE WHEN k.VoucherNo = 0 OR l.PartyCode <> '19-10-001' THEN l.PartyDesc ELSE 'VOUCHER DOES NOT BALANCE' END
           AS PartyDesc,
       CASE WHEN k.VoucherNo = 0 OR l.PartyCode <> '19-10-001' THEN l.InvoiceNo ELSE '' END AS InvoiceNo,
       CASE WHEN k.VoucherNo = 0 THEN l.PartyDR
            WHEN l.PartyCode <> '19-10-001' THEN l.PartyCR
            ELSE (SELECT CASE WHEN SUM(a.PartyDR) > SUM(a.PartyCR) THEN CAST(SUM(a.PartyDR) - SUM(a.PartyCR) AS BIGINT)
                              ELSE 0 END
                  FROM tblPartyBalance a
                  WHERE a.VDate = k.VDate AND a.VoucherType = k.VoucherType AND a.VoucherNo = k.VoucherNo)
       END AS Receipt,
       CASE WHEN k.VoucherNo = 0 THEN l.PartyCR
            WHEN l.PartyCode <> '19-10-001' THEN l.PartyDR
            ELSE (SELECT CASE WHEN SUM(a.PartyDR) < SUM(a.PartyCR) THEN CAST(SUM(a.PartyCR) - SUM(a.PartyDR) AS BIGINT)
                              ELSE 0 END
                  FROM tblPartyBalance a
                  WHERE a.VDate = k.VDate AND a.VoucherType = k.VoucherType AND a.VoucherNo = k.VoucherNo)
       END AS Payment,
       CASE WHEN k.VoucherNo = 0 THEN l.PartyBalance
            WHEN l.PartyCode <> '19-10-001' THEN 0 - l.PartyBalance
            ELSE (SELECT CAST(SUM(a.PartyDR) - SUM(a.PartyCR) AS BIGINT)
                  FROM tblPartyBalance a
                  WHERE a.VDate = k.VDate AND a.VoucherType = k.VoucherType AND a.VoucherNo = k.VoucherNo)
       END AS CashAmount,
       CASE WHEN k.VoucherNo = 0 OR l.PartyCode <> '19-10-001' THEN l.UserName ELSE '' END AS UserName
FROM tblPartyBalance k
JOIN tblPartyBalance l ON l.VoucherType = k.VoucherType AND l.VoucherNo = k.VoucherNo AND l.VDate = k.VDate
WHERE k.PartyCode = '19-10-001'
  AND k.VDate >= (SELECT MAX(q.SDate) FROM tblQVClientInfo q)
  AND k.VDate <= (SELECT MAX(q.EDate) FROM tblQVClientInfo q)
  AND NOT EXISTS (SELECT 1 FROM tblPartyBalance f
                  WHERE f.PartyCode = '19-10-001' AND f.VDate = k.VDate AND f.VoucherType = k.VoucherType
                    AND f.VoucherNo = k.VoucherNo AND f.SrNo < k.SrNo)
  AND ((k.VoucherNo = 0 AND l.SrNo = k.SrNo)
       OR (k.VoucherNo > 0
           AND (l.PartyCode <> '19-10-001'
                OR (l.SrNo = k.SrNo
                    AND (SELECT SUM(a.PartyDR) - SUM(a.PartyCR) FROM tblPartyBalance a
                         WHERE a.VDate = k.VDate AND a.VoucherType = k.VoucherType AND a.VoucherNo = k.VoucherNo) <> 0))))
ORDER BY VDate) c;

-- Voucher lines for the voucher listing, the daily transaction list and
-- record tracking: every posting whose voucher date or entry date lies
-- from SDate to EDate. The record selection of each report then keeps the
-- lines by the date it goes by.
CREATE VIEW VoucherListing AS
SELECT b.SrNo AS SrNo,
       b.VoucherType AS VoucherType,
       b.VoucherNo AS VoucherNo,
       b.VDate AS VDate,
       b.InvoiceNo AS InvoiceNo,
       b.PartyCode AS PartyCode,
       b.PartyName AS PartyName,
       b.PartyDR AS PartyDR,
       b.PartyCR AS PartyCR,
       b.PartyBalance AS PartyBalance,
       b.PartyDesc AS PartyDesc,
       b.UserName AS UserName,
       b.EntryDate AS EntryDate,
       b.SearchDesc AS SearchDesc
FROM tblPartyBalance b
WHERE (b.VDate >= (SELECT MAX(q.SDate) FROM tblQVClientInfo q)
       AND b.VDate <= (SELECT MAX(q.EDate) FROM tblQVClientInfo q))
   OR (b.EntryDate >= (SELECT MAX(q.SDate) FROM tblQVClientInfo q)
       AND b.EntryDate <= (SELECT MAX(q.EDate) FROM tblQVClientInfo q));

-- Trial balances, balance sheet, profit and loss, cash and banks. They add
-- up the monthly totals of tblPartyTotals (db/totals.sql), never a year of
-- postings. Balance-sheet accounts are classes 10 to 19, profit-and-loss
-- accounts every code from 20-00-000 on, cash and banks class 19. An
-- account appears under its current name; a code that is in no account
-- (a trial balance never drops a posting) under the name of its latest
-- posting.

-- Every account of the chart and every code with postings, with its
-- postings to date: their number, debits, credits and balance, the balance
-- again split into a debit and a credit column.
CREATE VIEW TrialBalanceUptoDate AS
SELECT a.PartyCode AS PartyCode,
       COALESCE(p.PartyName, (SELECT n.PartyName FROM tblPartyBalance n WHERE n.PartyCode = a.PartyCode
                              ORDER BY n.VDate DESC LIMIT 1)) AS PartyName,
       SUBSTR(a.PartyCode, 1, 2) AS ClassCode,
       SUBSTR(a.PartyCode, 1, 5) AS GroupCode,
       g.PartyName AS GroupName,
       CASE WHEN a.PartyCode LIKE '__-__-000' THEN 1 ELSE 0 END AS IsGroup,
       CASE WHEN a.PartyCode >= '20-00-000' THEN 1 ELSE 0 END AS IsProfitAndLoss,
       COALESCE(p.PartyPhone, '') AS PartyPhone,
       COALESCE(p.CareOf, '') AS CareOf,
       a.Postings AS Postings,
       a.PartyDR AS PartyDR,
       a.PartyCR AS PartyCR,
       a.PartyBalance AS PartyBalance,
       CASE WHEN a.PartyBalance > 0 THEN a.PartyBalance ELSE 0 END AS DebitBalance,
       CASE WHEN a.PartyBalance < 0 THEN 0 - a.PartyBalance ELSE 0 END AS CreditBalance
FROM (SELECT u.PartyCode AS PartyCode, CAST(SUM(u.Postings) AS BIGINT) AS Postings,
             CAST(SUM(u.PartyDR) AS BIGINT) AS PartyDR, CAST(SUM(u.PartyCR) AS BIGINT) AS PartyCR,
             CAST(SUM(u.PartyBalance) AS BIGINT) AS PartyBalance
      FROM (SELECT t.PartyCode AS PartyCode, t.Postings AS Postings, t.PartyDR AS PartyDR, t.PartyCR AS PartyCR,
                   t.PartyBalance AS PartyBalance
            FROM tblPartyTotals t
            UNION ALL
            SELECT c.PartyCode, 0, 0, 0, 0 FROM tblPartyInfo c) u
      GROUP BY u.PartyCode) a
LEFT JOIN tblPartyInfo p ON p.PartyCode = a.PartyCode
LEFT JOIN tblPartyInfo g ON g.PartyCode = SUBSTR(a.PartyCode, 1, 6) || '000'
WHERE a.Postings <> 0 OR p.PartyCode IS NOT NULL;

-- Per code, the postings dated before SDate ("Before") and those dated up
-- to EDate ("End"): the totals of the months before the boundary nearer to
-- each edge (ReportPeriod) and the day totals of the days between the
-- boundary and the edge, added or taken away (PartyStartDays,
-- PartyEndDays, each engine's own); a period from the first of a month to
-- the last of a month reads no day at all, any other at most half a month
-- of days at each edge, and never a posting.
CREATE VIEW PartyTotalsOfPeriod AS
SELECT m.PartyCode AS PartyCode,
       CAST(SUM(m.BeforePostings) AS BIGINT) AS BeforePostings,
       CAST(SUM(m.BeforeDR) AS BIGINT) AS BeforeDR,
       CAST(SUM(m.BeforeCR) AS BIGINT) AS BeforeCR,
       CAST(SUM(m.BeforeBalance) AS BIGINT) AS BeforeBalance,
       CAST(SUM(m.EndPostings) AS BIGINT) AS EndPostings,
       CAST(SUM(m.EndDR) AS BIGINT) AS EndDR,
       CAST(SUM(m.EndCR) AS BIGINT) AS EndCR,
       CAST(SUM(m.EndBalance) AS BIGINT) AS EndBalance
FROM (SELECT t.PartyCode AS PartyCode,
             CASE WHEN t.VMonth < (SELECT MAX(r.SCut) FROM ReportPeriod r) THEN t.Postings ELSE 0 END AS BeforePostings,
             CASE WHEN t.VMonth < (SELECT MAX(r.SCut) FROM ReportPeriod r) THEN t.PartyDR ELSE 0 END AS BeforeDR,
             CASE WHEN t.VMonth < (SELECT MAX(r.SCut) FROM ReportPeriod r) THEN t.PartyCR ELSE 0 END AS BeforeCR,
             CASE WHEN t.VMonth < (SELECT MAX(r.SCut) FROM ReportPeriod r) THEN t.PartyBalance ELSE 0 END AS BeforeBalance,
             CASE WHEN t.VMonth < (SELECT MAX(r.ECut) FROM ReportPeriod r) THEN t.Postings ELSE 0 END AS EndPostings,
             CASE WHEN t.VMonth < (SELECT MAX(r.ECut) FROM ReportPeriod r) THEN t.PartyDR ELSE 0 END AS EndDR,
             CASE WHEN t.VMonth < (SELECT MAX(r.ECut) FROM ReportPeriod r) THEN t.PartyCR ELSE 0 END AS EndCR,
             CASE WHEN t.VMonth < (SELECT MAX(r.ECut) FROM ReportPeriod r) THEN t.PartyBalance ELSE 0 END AS EndBalance
      FROM tblPartyTotals t
      WHERE t.VMonth < (SELECT MAX(r.LastCut) FROM ReportPeriod r)
      UNION ALL
      SELECT s.PartyCode, s.Postings, s.PartyDR, s.PartyCR, s.PartyBalance, 0, 0, 0, 0
      FROM PartyStartDays s
      UNION ALL
      SELECT e.PartyCode, 0, 0, 0, 0, e.Postings, e.PartyDR, e.PartyCR, e.PartyBalance
      FROM PartyEndDays e) m
GROUP BY m.PartyCode;

-- Per code, the balance brought forward from before SDate (and the number
-- of postings it holds), the number, debits and credits of the postings
-- from SDate to EDate (none when SDate comes after EDate), the balance
-- at the close of the period, and the number of postings up to EDate.
-- Whether the period runs forward comes in as a column of one row: as a
-- subquery in each column, PostgreSQL wrote it out wherever a column is
-- read and spent tens of milliseconds planning every report on it.
CREATE VIEW PartyMovementOfPeriod AS
SELECT s.PartyCode AS PartyCode,
       s.BeforePostings AS BeforePostings,
       s.BeforeBalance AS OpeningBalance,
       CASE WHEN o.Ordered = 1 THEN s.EndPostings - s.BeforePostings ELSE 0 END AS Postings,
       CASE WHEN o.Ordered = 1 THEN s.EndDR - s.BeforeDR ELSE 0 END AS PartyDR,
       CASE WHEN o.Ordered = 1 THEN s.EndCR - s.BeforeCR ELSE 0 END AS PartyCR,
       CASE WHEN o.Ordered = 1 THEN s.EndBalance ELSE s.BeforeBalance END AS ClosingBalance,
       s.EndPostings AS EndPostings
FROM (SELECT CASE WHEN MAX(r.SDate) <= MAX(r.EDate) THEN 1 ELSE 0 END AS Ordered FROM ReportPeriod r) o
CROSS JOIN PartyTotalsOfPeriod s;

-- The trial balance of the period SDate to EDate: every account of the
-- chart and every code with postings up to EDate, with the balance
-- brought forward, the period's debits and credits and the closing
-- balance, each balance also split into a debit and a credit column.
CREATE VIEW TrialBalanceSummary AS
SELECT a.PartyCode AS PartyCode,
       COALESCE(p.PartyName, (SELECT n.PartyName FROM tblPartyBalance n WHERE n.PartyCode = a.PartyCode
                              ORDER BY n.VDate DESC LIMIT 1)) AS PartyName,
       SUBSTR(a.PartyCode, 1, 2) AS ClassCode,
       SUBSTR(a.PartyCode, 1, 5) AS GroupCode,
       g.PartyName AS GroupName,
       CASE WHEN a.PartyCode LIKE '__-__-000' THEN 1 ELSE 0 END AS IsGroup,
       CASE WHEN a.PartyCode >= '20-00-000' THEN 1 ELSE 0 END AS IsProfitAndLoss,
       a.OpeningBalance AS OpeningBalance,
       CASE WHEN a.OpeningBalance > 0 THEN a.OpeningBalance ELSE 0 END AS OpeningDebit,
       CASE WHEN a.OpeningBalance < 0 THEN 0 - a.OpeningBalance ELSE 0 END AS OpeningCredit,
       a.Postings AS Postings,
       a.PartyDR AS PartyDR,
       a.PartyCR AS PartyCR,
       a.ClosingBalance AS PartyBalance,
       CASE WHEN a.ClosingBalance > 0 THEN a.ClosingBalance ELSE 0 END AS DebitBalance,
       CASE WHEN a.ClosingBalance < 0 THEN 0 - a.ClosingBalance ELSE 0 END AS CreditBalance
FROM (SELECT u.PartyCode AS PartyCode, CAST(SUM(u.OpeningBalance) AS BIGINT) AS OpeningBalance,
             CAST(SUM(u.Postings) AS BIGINT) AS Postings, CAST(SUM(u.PartyDR) AS BIGINT) AS PartyDR,
             CAST(SUM(u.PartyCR) AS BIGINT) AS PartyCR, CAST(SUM(u.ClosingBalance) AS BIGINT) AS ClosingBalance,
             CAST(SUM(u.Moved) AS BIGINT) AS Moved
      FROM (SELECT m.PartyCode AS PartyCode, m.OpeningBalance AS OpeningBalance, m.Postings AS Postings,
                   m.PartyDR AS PartyDR, m.PartyCR AS PartyCR, m.ClosingBalance AS ClosingBalance,
                   m.BeforePostings + m.Postings AS Moved
            FROM PartyMovementOfPeriod m
            UNION ALL
            SELECT c.PartyCode, 0, 0, 0, 0, 0, 0 FROM tblPartyInfo c) u
      GROUP BY u.PartyCode) a
LEFT JOIN tblPartyInfo p ON p.PartyCode = a.PartyCode
LEFT JOIN tblPartyInfo g ON g.PartyCode = SUBSTR(a.PartyCode, 1, 6) || '000'
WHERE a.Moved <> 0 OR p.PartyCode IS NOT NULL;

-- The profit and loss of the period SDate to EDate: a row per
-- profit-and-loss account with postings in the period, with their debits,
-- credits and net (PartyBalance: below 0 a net income, above 0 a net
-- expense).
CREATE VIEW ProfitAndLoss AS
SELECT m.PartyCode AS PartyCode,
       COALESCE(p.PartyName, (SELECT n.PartyName FROM tblPartyBalance n WHERE n.PartyCode = m.PartyCode
                              ORDER BY n.VDate DESC LIMIT 1)) AS PartyName,
       SUBSTR(m.PartyCode, 1, 2) AS ClassCode,
       m.Postings AS Postings,
       m.PartyDR AS PartyDR,
       m.PartyCR AS PartyCR,
       m.PartyDR - m.PartyCR AS PartyBalance
FROM PartyMovementOfPeriod m
LEFT JOIN tblPartyInfo p ON p.PartyCode = m.PartyCode
WHERE m.PartyCode >= '20-00-000' AND m.Postings > 0;

-- The postings from SDate to EDate on the profit-and-loss accounts, each
-- with its voucher and narration, under its account's current name. The
-- codes are bounded above by the highest posted, which keeps every row:
-- with a bound at each end SQLite walks the account and date index from
-- the first profit-and-loss account, where with one it stepped through
-- the period's rows of every account from the lowest code, so the first
-- rows waited for those of all the balance-sheet accounts.
CREATE VIEW ProfitAndLossPartyWise AS
SELECT b.SrNo AS SrNo,
       b.VDate AS VDate,
       b.VoucherType AS VoucherType,
       b.VoucherNo AS VoucherNo,
       b.InvoiceNo AS InvoiceNo,
       b.PartyCode AS PartyCode,
       COALESCE(p.PartyName, b.PartyName) AS PartyName,
       SUBSTR(b.PartyCode, 1, 2) AS ClassCode,
       b.PartyDesc AS PartyDesc,
       b.PartyDR AS PartyDR,
       b.PartyCR AS PartyCR,
       b.PartyBalance AS PartyBalance
FROM tblPartyBalance b
LEFT JOIN tblPartyInfo p ON p.PartyCode = b.PartyCode
WHERE b.VDate >= (SELECT MAX(q.SDate) FROM tblQVClientInfo q)
  AND b.VDate <= (SELECT MAX(q.EDate) FROM tblQVClientInfo q)
  AND b.PartyCode >= '20-00-000'
  AND b.PartyCode <= (SELECT MAX(n.PartyCode) FROM tblPartyBalance n);

-- The cash and bank accounts (class 19) with their postings to date.
CREATE VIEW CashAndBankUptoDate AS
SELECT * FROM TrialBalanceUptoDate
WHERE PartyCode >= '19-00-000' AND PartyCode <= '19-99-999';

-- Party reports: the payable and receivable lists, the credit and debit
-- lists of a period, the party positions and the ledger of all accounts.
-- Parties are the accounts of classes 14 to 19. A code range is read from
-- PartyCode to PartyCode1, both ends included, with a "_" of a partly
-- typed code read as "0" at the start and "9" at the end, so the range
-- a user meant never depends on where an engine sorts "_" (PartyCodeRange,
-- parties.sqlite.sql and parties.postgres.sql).

-- ALL PAYABLE WITH CARE OF: the parties posted to whose balance to date
-- is nil or a credit (the rows the ALL PAYABLE list prints), each with its
-- care-of person from the chart.
CREATE VIEW PayableUptoDate AS
SELECT * FROM TrialBalanceUptoDate
WHERE PartyCode >= '14-00-000' AND PartyCode <= '19-99-999' AND PartyBalance <= 0 AND Postings > 0;

-- ALL RECEIVABLE CARE OF: the parties posted to whose balance to date is
-- nil or a debit.
CREATE VIEW ReceivableUptoDate AS
SELECT * FROM TrialBalanceUptoDate
WHERE PartyCode >= '14-00-000' AND PartyCode <= '19-99-999' AND PartyBalance >= 0 AND Postings > 0;

-- The credit list of the period SDate to EDate: the parties whose balance
-- at EDate is nil or a credit, with the balance brought forward, the
-- period's debits and credits and the closing balance (PartyBalance), and
-- its care-of person; a party with neither a balance nor a posting in the
-- period is left out.
CREATE VIEW CreditList AS
SELECT s.*, COALESCE(p.CareOf, '') AS CareOf
FROM TrialBalanceSummary s
LEFT JOIN tblPartyInfo p ON p.PartyCode = s.PartyCode
WHERE s.PartyCode >= '14-00-000' AND s.PartyCode <= '19-99-999' AND s.PartyBalance <= 0
  AND (s.OpeningBalance <> 0 OR s.Postings > 0 OR s.PartyBalance <> 0);

-- The debit list: the parties whose balance at EDate is nil or a debit.
CREATE VIEW DebitList AS
SELECT s.*, COALESCE(p.CareOf, '') AS CareOf
FROM TrialBalanceSummary s
LEFT JOIN tblPartyInfo p ON p.PartyCode = s.PartyCode
WHERE s.PartyCode >= '14-00-000' AND s.PartyCode <= '19-99-999' AND s.PartyBalance >= 0
  AND (s.OpeningBalance <> 0 OR s.Postings > 0 OR s.PartyBalance <> 0);

-- The position of each account of the code range with a posting up to
-- EDate: the balance brought forward from before SDate, the debits and
-- credits from SDate to EDate and the closing balance (PartyBalance),
-- split again into a debit and a credit column; the period with each row.
CREATE VIEW PartyPosition AS
SELECT m.PartyCode AS PartyCode,
       COALESCE(p.PartyName, (SELECT n.PartyName FROM tblPartyBalance n WHERE n.PartyCode = m.PartyCode
                              ORDER BY n.VDate DESC LIMIT 1)) AS PartyName,
       SUBSTR(m.PartyCode, 1, 2) AS ClassCode,
       COALESCE(p.CareOf, '') AS CareOf,
       m.OpeningBalance AS OpeningBalance,
       m.Postings AS Postings,
       m.PartyDR AS PartyDR,
       m.PartyCR AS PartyCR,
       m.ClosingBalance AS PartyBalance,
       CASE WHEN m.ClosingBalance > 0 THEN m.ClosingBalance ELSE 0 END AS DebitBalance,
       CASE WHEN m.ClosingBalance < 0 THEN 0 - m.ClosingBalance ELSE 0 END AS CreditBalance,
       (SELECT MAX(q.SDate) FROM tblQVClientInfo q) AS SDate,
       (SELECT MAX(q.EDate) FROM tblQVClientInfo q) AS EDate
FROM PartyMovementOfPeriod m
LEFT JOIN tblPartyInfo p ON p.PartyCode = m.PartyCode
WHERE m.PartyCode >= (SELECT MAX(r.CodeFrom) FROM PartyCodeRange r)
  AND m.PartyCode <= (SELECT MAX(r.CodeTo) FROM PartyCodeRange r)
  AND m.EndPostings > 0;

-- Per code, its postings up to EDate (never SDate): the totals of the
-- months before the boundary nearer to the day after EDate, and the day
-- totals between the two (PartyEndDays).
CREATE VIEW PartyTotalsToDate AS
SELECT m.PartyCode AS PartyCode,
       CAST(SUM(m.Postings) AS BIGINT) AS Postings,
       CAST(SUM(m.PartyDR) AS BIGINT) AS PartyDR,
       CAST(SUM(m.PartyCR) AS BIGINT) AS PartyCR,
       CAST(SUM(m.PartyBalance) AS BIGINT) AS PartyBalance
FROM (SELECT t.PartyCode AS PartyCode, t.Postings AS Postings, t.PartyDR AS PartyDR, t.PartyCR AS PartyCR,
             t.PartyBalance AS PartyBalance
      FROM tblPartyTotals t
      WHERE t.VMonth < (SELECT MAX(r.ECut) FROM ReportPeriod r)
      UNION ALL
      SELECT e.PartyCode, e.Postings, e.PartyDR, e.PartyCR, e.PartyBalance
      FROM PartyEndDays e) m
GROUP BY m.PartyCode;

-- The position up to EDate of each account of the code range with a
-- posting up to that day: its debits, credits and balance, and the day.
CREATE VIEW PartyPositionSingleDate AS
SELECT t.PartyCode AS PartyCode,
       COALESCE(p.PartyName, (SELECT n.PartyName FROM tblPartyBalance n WHERE n.PartyCode = t.PartyCode
                              ORDER BY n.VDate DESC LIMIT 1)) AS PartyName,
       SUBSTR(t.PartyCode, 1, 2) AS ClassCode,
       COALESCE(p.CareOf, '') AS CareOf,
       t.Postings AS Postings,
       t.PartyDR AS PartyDR,
       t.PartyCR AS PartyCR,
       t.PartyBalance AS PartyBalance,
       CASE WHEN t.PartyBalance > 0 THEN t.PartyBalance ELSE 0 END AS DebitBalance,
       CASE WHEN t.PartyBalance < 0 THEN 0 - t.PartyBalance ELSE 0 END AS CreditBalance,
       (SELECT MAX(q.EDate) FROM tblQVClientInfo q) AS EDate
FROM PartyTotalsToDate t
LEFT JOIN tblPartyInfo p ON p.PartyCode = t.PartyCode
WHERE t.PartyCode >= (SELECT MAX(r.CodeFrom) FROM PartyCodeRange r)
  AND t.PartyCode <= (SELECT MAX(r.CodeTo) FROM PartyCodeRange r)
  AND t.Postings > 0;

-- The ledger of every account of the code range, LedgerAllParty, is in
-- partyledger.sqlite.sql and partyledger.postgres.sql: each engine keeps
-- its rows in the report's order without sorting them in its own way.

-- The spare-parts store: the item list, receipts and issues with their
-- items, the stock summary and the ledger of one item.

-- The coded items.
CREATE VIEW ItemCoding AS
SELECT i.ItemCode AS ItemCode,
       i.ItemName AS ItemName,
       i.UnitType AS UnitType,
       i.VehicleType AS VehicleType
FROM tblItemCoding i;

-- Receipt lines, each with its item's name, unit and vehicle type.
CREATE VIEW Stock AS
SELECT s.SrNo AS SrNo,
       s.VoucherType AS VoucherType,
       s.VoucherNo AS VoucherNo,
       s.BillNo AS BillNo,
       s.VDate AS VDate,
       s.ItemCode AS ItemCode,
       i.ItemName AS ItemName,
       i.UnitType AS UnitType,
       i.VehicleType AS VehicleType,
       s.PartyName AS PartyName,
       s.Quantity AS Quantity,
       s.Rate AS Rate,
       s.Amount AS Amount,
       s.ReceivedBy AS ReceivedBy,
       s.Remarks AS Remarks,
       s.UserName AS UserName,
       s.EntryDate AS EntryDate
FROM tblStock s
LEFT JOIN tblItemCoding i ON i.ItemCode = s.ItemCode;

-- Issue lines, each with its item's name, unit and vehicle type.
CREATE VIEW StockIssue AS
SELECT x.VoucherType AS VoucherType,
       x.VoucherNo AS VoucherNo,
       x.BillNo AS BillNo,
       x.VDate AS VDate,
       x.ItemCode AS ItemCode,
       i.ItemName AS ItemName,
       i.UnitType AS UnitType,
       i.VehicleType AS VehicleType,
       x.VehicleNo AS VehicleNo,
       x.Issue AS Issue,
       x.Rate AS Rate,
       x.Amount AS Amount,
       x.IssuedBy AS IssuedBy,
       x.Remarks AS Remarks,
       x.PartyName AS PartyName,
       x.UserName AS UserName,
       x.EntryDate AS EntryDate
FROM tblStockIssue x
LEFT JOIN tblItemCoding i ON i.ItemCode = x.ItemCode;

-- The stock up to date: one row per item, items never moved included, with
-- the quantities and amounts received and issued over every line and the
-- balance on hand (received less issued; below 0 when more was issued than
-- received).
CREATE VIEW StockSummary AS
SELECT i.ItemCode AS ItemCode,
       i.ItemName AS ItemName,
       i.UnitType AS UnitType,
       i.VehicleType AS VehicleType,
       COALESCE(r.Received, 0) AS Received,
       COALESCE(r.ReceivedAmount, 0) AS ReceivedAmount,
       COALESCE(x.Issued, 0) AS Issued,
       COALESCE(x.IssuedAmount, 0) AS IssuedAmount,
       COALESCE(r.Received, 0) - COALESCE(x.Issued, 0) AS Balance
FROM tblItemCoding i
LEFT JOIN (SELECT s.ItemCode AS ItemCode,
                  CAST(SUM(s.Quantity) AS BIGINT) AS Received,
                  CAST(SUM(s.Amount) AS BIGINT) AS ReceivedAmount
           FROM tblStock s GROUP BY s.ItemCode) r ON r.ItemCode = i.ItemCode
LEFT JOIN (SELECT t.ItemCode AS ItemCode,
                  CAST(SUM(t.Issue) AS BIGINT) AS Issued,
                  CAST(SUM(t.Amount) AS BIGINT) AS IssuedAmount
           FROM tblStockIssue t GROUP BY t.ItemCode) x ON x.ItemCode = i.ItemCode;

-- The ledger of the item named PartyName from SDate to EDate: first the
-- balance brought forward (received less issued before SDate, LineKind 0),
-- then every receipt (LineKind 1) and issue (LineKind 2) of the period, by
-- date, on a day the receipts first, then by number. LineNo is that order;
-- Movement is what a line adds to the stock (the balance brought forward
-- itself on its own line), Balance the stock on hand after each line. PartyName is the supplier
-- of a receipt and the vehicle number of an issue. A name that is no item's
-- gives the balance brought forward alone, at 0.
CREATE VIEW StockLedger AS
SELECT l.LineKind AS LineKind,
       ROW_NUMBER() OVER (ORDER BY CASE WHEN l.LineKind = 0 THEN 0 ELSE 1 END, l.VDate, l.LineKind, l.VoucherNo)
           AS LineNo,
       l.VDate AS VDate,
       l.VoucherType AS VoucherType,
       l.VoucherNo AS VoucherNo,
       l.BillNo AS BillNo,
       l.PartyName AS PartyName,
       l.ItemCode AS ItemCode,
       l.ItemName AS ItemName,
       l.UnitType AS UnitType,
       l.Received AS Received,
       l.Issued AS Issued,
       l.Rate AS Rate,
       l.Amount AS Amount,
       l.Movement AS Movement,
       SUM(l.Movement) OVER (ORDER BY CASE WHEN l.LineKind = 0 THEN 0 ELSE 1 END, l.VDate, l.LineKind, l.VoucherNo
                             ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW) AS Balance
FROM (
    SELECT 0 AS LineKind,
           q.SDate AS VDate,
           '' AS VoucherType,
           0 AS VoucherNo,
           '' AS BillNo,
           'BALANCE B/F' AS PartyName,
           COALESCE(i.ItemCode, '') AS ItemCode,
           COALESCE(i.ItemName, q.PartyName) AS ItemName,
           COALESCE(i.UnitType, '') AS UnitType,
           0 AS Received,
           0 AS Issued,
           0 AS Rate,
           0 AS Amount,
           COALESCE((SELECT CAST(SUM(s.Quantity) AS BIGINT) FROM tblStock s
                     WHERE s.ItemCode = i.ItemCode AND s.VDate < q.SDate), 0)
           - COALESCE((SELECT CAST(SUM(t.Issue) AS BIGINT) FROM tblStockIssue t
                       WHERE t.ItemCode = i.ItemCode AND t.VDate < q.SDate), 0) AS Movement
    FROM tblQVClientInfo q
    LEFT JOIN tblItemCoding i ON i.ItemName = q.PartyName
    UNION ALL
    SELECT 1 AS LineKind,
           s.VDate AS VDate,
           s.VoucherType AS VoucherType,
           s.VoucherNo AS VoucherNo,
           s.BillNo AS BillNo,
           s.PartyName AS PartyName,
           s.ItemCode AS ItemCode,
           i.ItemName AS ItemName,
           i.UnitType AS UnitType,
           s.Quantity AS Received,
           0 AS Issued,
           s.Rate AS Rate,
           s.Amount AS Amount,
           s.Quantity AS Movement
    FROM tblStock s
    JOIN tblItemCoding i ON i.ItemCode = s.ItemCode
    WHERE s.ItemCode = (SELECT MIN(c.ItemCode) FROM tblItemCoding c
                        WHERE c.ItemName = (SELECT MAX(q.PartyName) FROM tblQVClientInfo q))
      AND s.VDate >= (SELECT MAX(q.SDate) FROM tblQVClientInfo q)
      AND s.VDate <= (SELECT MAX(q.EDate) FROM tblQVClientInfo q)
    UNION ALL
    SELECT 2 AS LineKind,
           t.VDate AS VDate,
           t.VoucherType AS VoucherType,
           t.VoucherNo AS VoucherNo,
           t.BillNo AS BillNo,
           t.VehicleNo AS PartyName,
           t.ItemCode AS ItemCode,
           i.ItemName AS ItemName,
           i.UnitType AS UnitType,
           0 AS Received,
           t.Issue AS Issued,
           t.Rate AS Rate,
           t.Amount AS Amount,
           0 - t.Issue AS Movement
    FROM tblStockIssue t
    JOIN tblItemCoding i ON i.ItemCode = t.ItemCode
    WHERE t.ItemCode = (SELECT MIN(c.ItemCode) FROM tblItemCoding c
                        WHERE c.ItemName = (SELECT MAX(q.PartyName) FROM tblQVClientInfo q))
      AND t.VDate >= (SELECT MAX(q.SDate) FROM tblQVClientInfo q)
      AND t.VDate <= (SELECT MAX(q.EDate) FROM tblQVClientInfo q)
) l;

-- Service invoices and register, the hotel and vehicle registers, alerts.

-- The service entries an invoice prints: those the invoice window lists
-- (voucher type "OS", remark "OK" or "XOOK"), each with the address and
-- phone of its receivable account as the chart holds them now.
CREATE VIEW OtherServicesInvoice AS
SELECT s.RecordNo AS RecordNo,
       s.VoucherType AS VoucherType,
       s.VoucherNo AS VoucherNo,
       s.InvoiceNo AS InvoiceNo,
       s.ServiceDate AS ServiceDate,
       s.PartyCode AS PartyCode,
       s.PartyName AS PartyName,
       COALESCE(p.PartyAddress, '') AS PartyAddress,
       COALESCE(p.PartyPhone, '') AS PartyPhone,
       s.Service AS Service,
       s.ServiceAmount AS ServiceAmount,
       s.CareOf AS CareOf,
       s.UserName AS UserName
FROM tblOtherServices s
LEFT JOIN tblPartyInfo p ON p.PartyCode = s.PartyCode
WHERE s.VoucherType = 'OS' AND s.Remarks IN ('OK', 'XOOK');

-- The service entries dated from SDate to EDate, both included, with the
-- margin of each (received less paid).
CREATE VIEW OtherServicesRegister AS
SELECT s.RecordNo AS RecordNo,
       s.VoucherNo AS VoucherNo,
       s.InvoiceNo AS InvoiceNo,
       s.ServiceDate AS ServiceDate,
       s.PartyCode AS PartyCode,
       s.PartyName AS PartyName,
       s.AgentCode AS AgentCode,
       s.AgentName AS AgentName,
       s.Service AS Service,
       s.ServiceAmount AS ServiceAmount,
       s.AgentAmount AS AgentAmount,
       s.ServiceAmount - s.AgentAmount AS Margin,
       s.CareOf AS CareOf,
       s.UserName AS UserName,
       s.Remarks AS Remarks
FROM tblOtherServices s
WHERE s.ServiceDate >= (SELECT MAX(q.SDate) FROM tblQVClientInfo q)
  AND s.ServiceDate <= (SELECT MAX(q.EDate) FROM tblQVClientInfo q);

-- The hotel register as stored.
CREATE VIEW HotelReport AS
SELECT RecordNo, HotelName, HotelCode, VDate, Location, HotelType, Rooms, Beds, StartDate, EndDate, Rent,
       Remarks, CareOf, UserName, EntryDate
FROM tblHotel;

-- The vehicle register as stored.
CREATE VIEW VehicleReport AS
SELECT RecordNo, VehicleNo, VehicleCode, Model, Type, Company, PurchaseDate, Price, Seats, License, Insurance,
       Inspection, Transport, Remarks, CareOf, UserName, EntryDate
FROM tblVehicle;

-- The alerts as stored; the reports select by Status.
CREATE VIEW AlertReport AS
SELECT SrNo, Subject, AlertDate, EventDate, Amount, Remarks, Status, UserName, EntryDate
FROM tblAlert;

-- Care-of recovery: what the accounts in care-of persons' care owed and
-- paid over the period SDate to EDate. An account is in the care of the
-- person its chart entry names (postings carry a care-of name only on
-- opening rows and service lines); names match without regard to case, and
-- a person on the care-of register is shown as registered.

-- Every account in someone's care with a posting up to EDate: the balance
-- it brought forward from before SDate, the number, debits and credits of
-- the period's postings (the credits are what was recovered) and the
-- closing balance.
CREATE VIEW CareOfRecoveryOfPeriod AS
SELECT COALESCE(c.Name, p.CareOf) AS CareOf,
       p.PartyCode AS PartyCode,
       p.PartyName AS PartyName,
       p.PartyPhone AS PartyPhone,
       m.OpeningBalance AS OpeningBalance,
       m.Postings AS Postings,
       m.PartyDR AS PartyDR,
       m.PartyCR AS PartyCR,
       m.ClosingBalance AS PartyBalance
FROM tblPartyInfo p
JOIN PartyMovementOfPeriod m ON m.PartyCode = p.PartyCode
LEFT JOIN tblCareOf c ON c.Name = p.CareOf
WHERE p.CareOf <> '' AND m.BeforePostings + m.Postings > 0;

-- Recovery by every care-of person.
CREATE VIEW AllPartiesRecoveryReport AS
SELECT r.CareOf, r.PartyCode, r.PartyName, r.PartyPhone, r.OpeningBalance, r.Postings, r.PartyDR, r.PartyCR,
       r.PartyBalance
FROM CareOfRecoveryOfPeriod r;

-- Recovery by the one care-of person named in CareOf (compared with the
-- chart's own column, whose collation ignores case on SQLite too).
CREATE VIEW SingleCareOfRecoveryReport AS
SELECT r.CareOf, r.PartyCode, r.PartyName, r.PartyPhone, r.OpeningBalance, r.Postings, r.PartyDR, r.PartyCR,
       r.PartyBalance
FROM CareOfRecoveryOfPeriod r
WHERE r.PartyCode IN (SELECT p.PartyCode FROM tblPartyInfo p
                      WHERE p.CareOf = (SELECT MAX(q.CareOf) FROM tblQVClientInfo q));
