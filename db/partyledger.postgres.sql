-- The ledger of every account of the code range (PartyCodeRange) from SDate
-- to EDate, each as Ledger gives it for one: the balance brought forward
-- (LineKind 0, dated SDate, under the account's current name), then the
-- opening row (LineKind 1) and the voucher lines (LineKind 2) of the
-- period. An account with nothing brought forward and no posting in the
-- period is left out. Account by account in code order, and in an account
-- by date (the report orders a day's rows itself): the accounts of the
-- range, a few, in order, and for each its rows through the postings' code
-- and date index, in its order, so the report's first rows come before the
-- last is read, a busy account's too (ReportStream, which refuses rows out
-- of that order). The server estimates a range of the parameter row as a
-- few rows, and would sort a union of all of them; one account at a time
-- it reads no more than it gives.
CREATE VIEW LedgerAllParty AS
SELECT x.*
FROM (SELECT m.PartyCode AS PartyCode,
             COALESCE(p.PartyName, (SELECT n.PartyName FROM tblPartyBalance n WHERE n.PartyCode = m.PartyCode
                                    ORDER BY n.VDate DESC LIMIT 1)) AS PartyName,
             m.OpeningBalance AS OpeningBalance
      FROM PartyMovementOfPeriod m
      LEFT JOIN tblPartyInfo p ON p.PartyCode = m.PartyCode
      WHERE m.PartyCode >= (SELECT MAX(r.CodeFrom) FROM PartyCodeRange r)
        AND m.PartyCode <= (SELECT MAX(r.CodeTo) FROM PartyCodeRange r)
        AND (m.OpeningBalance <> 0 OR m.Postings > 0)
      ORDER BY m.PartyCode) a
CROSS JOIN LATERAL (
    SELECT 0 AS LineKind,
           CAST(NULL AS BIGINT) AS SrNo,
           (SELECT MAX(q.SDate) FROM tblQVClientInfo q) AS VDate,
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
      AND b.VDate >= (SELECT MAX(q.SDate) FROM tblQVClientInfo q)
      AND b.VDate <= (SELECT MAX(q.EDate) FROM tblQVClientInfo q)
    ORDER BY b.VDate) o) x;
