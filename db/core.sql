-- Administration tables: users, menu rights, configuration, closing date,
-- and the report parameter row.

CREATE TABLE tblLogon (
    UserName {TEXT} NOT NULL,
    Password TEXT NOT NULL,
    UserType {TEXT} NOT NULL
);
CREATE UNIQUE INDEX ux_Logon_UserName ON tblLogon (UserName);

CREATE TABLE tblUserRights (
    USERNAME {TEXT} NOT NULL,
    Menu TEXT NOT NULL DEFAULT ''
);
CREATE INDEX ix_UserRights_UserName ON tblUserRights (USERNAME);

CREATE TABLE tblConfig (
    ValueInPoints {TEXT},
    DecimalPointsYes INTEGER,
    DecimalPointsNo INTEGER,
    Child INTEGER,
    UpdateStatus TEXT
);

CREATE TABLE tblClosingDate (
    ClosingDate {DATE}
);

CREATE TABLE tblQVClientInfo (
    SDate {DATE},
    EDate {DATE},
    PartyCode {TEXT},
    PartyCode1 {TEXT},
    PartyName {TEXT},
    VoucherType {TEXT},
    CareOf {TEXT}
);
