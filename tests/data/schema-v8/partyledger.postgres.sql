-- The ledger of every account of the code range (PartyCodeRange) from SDate
-- to EDate, each as Ledger gives it for one: the balance brought forward
-- (LineKind 0, dated SDate, under the account's current name), then the
-- opening row (LineKind 1) and the voucher lines (LineKind 2) of the
-- period. An account with nothing brought forward and no posting in the
-- period is left out. Account by account in code order, and in an account
-- by date (the report orders a day's rows itself), so the report's first
-- rows come before the last is read, a busy account's too (ReportStream,
-- which refuses rows out of that order): the codes of the range from the
-- totals' key, in its order; for each, as the ledger of one account does,
-- its balance brought forward from its monthly totals and at most half a
-- month of its day totals (ReportPeriod), whether it has a posting in the
-- period, and its rows through the postings' code and date index, in its
-- order. Nothing is summed for an account before its turn, and nothing
-- sorted: the first page waits for the first accounts alone, not for the
-- whole chart's totals. The period's edges come in as columns of one row,
-- which the server reads once rather than for every account; the name is
-- read for each account in its turn, as a join with the chart let the
-- server hash the chart and sort every account's balance first (430 ms
-- before the first row at a million postings).
CREATE VIEW LedgerAllParty AS
SELECT x.*
FROM (SELECT c.PartyCode AS PartyCode,
             COALESCE((SELECT p.PartyName FROM tblPartyInfo p WHERE p.PartyCode = c.PartyCode),
                      (SELECT n.PartyName FROM tblPartyBalance n WHERE n.PartyCode = c.PartyCode
                       ORDER BY n.VDate DESC LIMIT 1)) AS PartyName,
             o.OpeningBalance AS OpeningBalance,
             e.SDate AS SDate,
             e.EDate AS EDate
      FROM (SELECT MAX(r.SDate) AS SDate, MAX(r.EDate) AS EDate, MAX(r.SCut) AS SCut, MAX(r.SFrom) AS SFrom,
                   MAX(r.STo) AS STo, MAX(r.SSign) AS SSign
            FROM ReportPeriod r) e
      CROSS JOIN (SELECT DISTINCT t.PartyCode AS PartyCode
                  FROM tblPartyTotals t
                  WHERE t.PartyCode >= (SELECT MAX(r.CodeFrom) FROM PartyCodeRange r)
                    AND t.PartyCode <= (SELECT MAX(r.CodeTo) FROM PartyCodeRange r)
                  ORDER BY t.PartyCode) c
      CROSS JOIN LATERAL (
          SELECT COALESCE((SELECT CAST(SUM(t.PartyBalance) AS BIGINT) FROM tblPartyTotals t
                           WHERE t.PartyCode = c.PartyCode AND t.VMonth < e.SCut), 0)
                 + COALESCE((SELECT e.SSign * CAST(SUM(b.PartyBalance) AS BIGINT) FROM tblPartyDayTotals b
                             WHERE b.PartyCode = c.PartyCode AND b.VDate >= e.SFrom AND b.VDate <= e.STo), 0)
                 AS OpeningBalance) o
      WHERE o.OpeningBalance <> 0
         OR EXISTS (SELECT 1 FROM tblPartyBalance b
                    WHERE b.PartyCode = c.PartyCode AND b.VDate >= e.SDate AND b.VDate <= e.EDate)
      ORDER BY c.PartyCode) a
CROSS JOIN LATERAL (
    SELECT 0 AS LineKind,
           CAST(NULL AS BIGINT) AS SrNo,
           a.SDate AS VDate,
           CAST('' AS citext) AS VoucherType,
           0 AS VoucherNo,
           CAST('' AS citext) AS InvoiceNo,
           a.PartyCode AS PartyCode,
           a.PartyName AS PartyName,
           CAST('BALANCE BROUGHT FORWARD' AS citext) AS PartyDesc,
           CAST(0 AS BIGINT) AS PartyDR,
           CAST(0 AS BIGINT) AS PartyCR,
           a.OpeningBalance AS PartyBalance
    UNION ALL
    SELECT * FROM (
    SELECT CASE WHEN b.VoucherNo = 0 THEN 1 ELSE 2 END,
           b.SrNo,
           b.VDate,
           b.VoucherType,
           b.VoucherNo,
           b.InvoiceNo,
           b.PartyCode,
           b.PartyName,
           b.PartyDesc,
           b.PartyDR,
           b.PartyCR,
           b.PartyBalance
    FROM tblPartyBalance b
    WHERE b.PartyCode = a.PartyCode
      AND b.VDate >= a.SDate
      AND b.VDate <= a.EDate
    ORDER BY b.VDate) d) x;
