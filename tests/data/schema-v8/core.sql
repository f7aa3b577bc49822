-- Administration tables: users, menu rights, configuration, closing date,
-- the report parameter row and the runs of the program.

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

-- One row per run of the program that logged on to this database: the key
-- of its lines in the work tables (SessionId), the workstation it runs on,
-- and when it began and last wrote a work line (seconds since 1970 by the
-- database's clock). RunNo names the lock that marks the run alive.
CREATE TABLE tblSession (
    RunNo {ID},
    SessionId TEXT NOT NULL UNIQUE,
    Workstation TEXT NOT NULL,
    UserName {TEXT},
    StartedAt BIGINT NOT NULL,
    LastSeen BIGINT NOT NULL
);
