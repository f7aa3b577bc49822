-- Chart of accounts.

CREATE TABLE tblPartyInfo (
    PartyCode {TEXT} NOT NULL PRIMARY KEY,
    PartyName {TEXT} NOT NULL,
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
