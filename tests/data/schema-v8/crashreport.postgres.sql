-- The voucher crash report: the lines of every voucher dated from SDate to
-- EDate whose debits and credits differ, with the voucher's totals, by
-- date. Opening rows are no voucher and are left out. The vouchers are
-- added up in the order of the date index that carries their key and
-- amounts (ix_PartyBalance_DateVoucher), from that index alone, and their
-- lines read as each unbalanced one is found, so the report's first rows
-- come long before the period's last voucher is added up (ReportStream).
-- PostgreSQL keeps the order of the grouped index through the join, so
-- the ORDER BY sorts nothing.
CREATE VIEW VoucherListingNotEqual AS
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
       t.VoucherDR AS VoucherDR,
       t.VoucherCR AS VoucherCR,
       t.VoucherDR - t.VoucherCR AS Difference
FROM (SELECT a.VDate AS VDate, a.VoucherType AS VoucherType, a.VoucherNo AS VoucherNo,
             CAST(SUM(a.PartyDR) AS BIGINT) AS VoucherDR,
             CAST(SUM(a.PartyCR) AS BIGINT) AS VoucherCR
      FROM tblPartyBalance a
      WHERE a.VoucherNo > 0
        AND a.VDate >= (SELECT MAX(q.SDate) FROM tblQVClientInfo q)
        AND a.VDate <= (SELECT MAX(q.EDate) FROM tblQVClientInfo q)
      GROUP BY a.VDate, a.VoucherType, a.VoucherNo
      HAVING SUM(a.PartyDR) <> SUM(a.PartyCR)) t
JOIN tblPartyBalance b ON b.VoucherType = t.VoucherType AND b.VoucherNo = t.VoucherNo AND b.VDate = t.VDate
ORDER BY t.VDate;
