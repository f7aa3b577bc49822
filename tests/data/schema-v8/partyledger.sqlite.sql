-- The ledger of every account of the code range (PartyCodeRange) from SDate
-- to EDate, each as Ledger gives it for one: the balance brought forward
-- (LineKind 0, dated SDate, under the account's current name), then the
-- opening row (LineKind 1) and the voucher lines (LineKind 2) of the
-- period. An account with nothing brought forward and no posting in the
-- period is left out. Account by account in code order, and in an account
-- by date (the report orders a day's rows itself): the few brought-forward
-- rows are merged into the postings read through their code and date
-- index, none sorted, so the report's first rows come before the last is
-- read, a busy account's too (ReportStream). SQLite merges the two parts
-- in order when the compound itself is ordered.
CREATE VIEW LedgerAllParty AS
SELECT 0 AS LineKind,
       NULL AS SrNo,
       (SELECT MAX(q.SDate) FROM tblQVClientInfo q) AS VDate,
       '' AS VoucherType,
       0 AS VoucherNo,
       '' AS InvoiceNo,
       m.PartyCode AS PartyCode,
       COALESCE(p.PartyName, (SELECT n.PartyName FROM tblPartyBalance n WHERE n.PartyCode = m.PartyCode
                              ORDER BY n.VDate DESC LIMIT 1)) AS PartyName,
       'BALANCE BROUGHT FORWARD' AS PartyDesc,
       CAST(0 AS BIGINT) AS PartyDR,
       CAST(0 AS BIGINT) AS PartyCR,
       m.OpeningBalance AS PartyBalance
FROM PartyMovementOfPeriod m
LEFT JOIN tblPartyInfo p ON p.PartyCode = m.PartyCode
WHERE m.PartyCode >= (SELECT MAX(r.CodeFrom) FROM PartyCodeRange r)
  AND m.PartyCode <= (SELECT MAX(r.CodeTo) FROM PartyCodeRange r)
  AND (m.OpeningBalance <> 0 OR m.Postings > 0)
UNION ALL
SELECT CASE WHEN b.VoucherNo = 0 THEN 1 ELSE 2 END AS LineKind,
       b.SrNo AS SrNo,
       b.VDate AS VDate,
       b.VoucherType AS VoucherType,
       b.VoucherNo AS VoucherNo,
       b.InvoiceNo AS InvoiceNo,
       b.PartyCode AS PartyCode,
       b.PartyName AS PartyName,
       b.PartyDesc AS PartyDesc,
       b.PartyDR AS PartyDR,
       b.PartyCR AS PartyCR,
       b.PartyBalance AS PartyBalance
FROM tblPartyBalance b
WHERE b.PartyCode >= (SELECT MAX(r.CodeFrom) FROM PartyCodeRange r)
  AND b.PartyCode <= (SELECT MAX(r.CodeTo) FROM PartyCodeRange r)
  AND b.VDate >= (SELECT MAX(q.SDate) FROM tblQVClientInfo q)
  AND b.VDate <= (SELECT MAX(q.EDate) FROM tblQVClientInfo q)
ORDER BY PartyCode, VDate;
