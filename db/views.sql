-- Report data sources: the views the report definitions read by name
-- (core/ReportLaunch.h). A view that takes parameters reads them from the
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

-- The ledger behind each account: its postings to date, summed. One row per
-- account that has postings; the account's name is its current one.
CREATE VIEW LedgerLink AS
SELECT b.PartyCode AS PartyCode,
       COALESCE(MAX(p.PartyName), MAX(b.PartyName)) AS PartyName,
       SUBSTR(b.PartyCode, 1, 2) AS ClassCode,
       COUNT(*) AS Postings,
       MIN(b.VDate) AS FirstDate,
       MAX(b.VDate) AS LastDate,
       CAST(SUM(b.PartyDR) AS BIGINT) AS PartyDR,
       CAST(SUM(b.PartyCR) AS BIGINT) AS PartyCR,
       CAST(SUM(b.PartyBalance) AS BIGINT) AS PartyBalance
FROM tblPartyBalance b
LEFT JOIN tblPartyInfo p ON p.PartyCode = b.PartyCode
GROUP BY b.PartyCode;
