-- Chart of accounts: one row per account, keyed by its code "##-##-###".
-- Names are unique without regard to case (the index below, on a
-- case-insensitive column) and are stored trimmed, so the name a lookup
-- trims and compares is the name stored.

CREATE TABLE tblPartyInfo (
    PartyCode {TEXT} NOT NULL PRIMARY KEY,
    PartyName {TEXT} NOT NULL CHECK (length(PartyName) = length(trim(PartyName))),
    PartyAddress {TEXT} NOT NULL DEFAULT '',
    PartyPhone {TEXT} NOT NULL DEFAULT '',
    PartyFax {TEXT} NOT NULL DEFAULT '',
    PartyEmail TEXT NOT NULL DEFAULT '',
    PartyDesc {TEXT} NOT NULL DEFAULT '',
    CareOf {TEXT} NOT NULL DEFAULT '',
    UserName {TEXT} NOT NULL DEFAULT '',
    Currency TEXT NOT NULL DEFAULT '',
    PaymentTerm INTEGER NOT NULL DEFAULT 0,
    CreditLimit BIGINT NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX ux_PartyInfo_PartyName ON tblPartyInfo (PartyName);

-- The debit/credit account list: codes only. A code may be listed more than
-- once, and before its account exists.
CREATE TABLE tblDBCR (
    PartyCode {TEXT} NOT NULL
);
CREATE INDEX ix_DBCR_PartyCode ON tblDBCR (PartyCode);

-- Care-of persons: the names accounts, opening rows, service entries and
-- the hotel and vehicle records copy as text. Names are stored trimmed and
-- are unique without regard to case.
CREATE TABLE tblCareOf (
    Name {TEXT} NOT NULL,
    Designation {TEXT} NOT NULL DEFAULT '',
    UserName {TEXT} NOT NULL DEFAULT ''
);
CREATE UNIQUE INDEX ux_CareOf_Name ON tblCareOf (Name);
