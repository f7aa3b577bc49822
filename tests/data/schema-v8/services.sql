-- Service entries (other services): a service bought from a payable account
-- and sold to a receivable account. Each row has its "OS" voucher in the
-- ledger (tblPartyBalance): the receivable line, the payable line and, when
-- the margin is not 0, the income line, all carrying the entry's RecordNo.
-- Amounts are ten-thousandths; the income account of an entry whose
-- IncomeCode is empty is "20-10-012".

CREATE TABLE tblOtherServices (
    RecordNo INTEGER NOT NULL CHECK (RecordNo > 0),
    VoucherType {TEXT} NOT NULL DEFAULT 'OS' CHECK (VoucherType = 'OS'),
    VoucherNo INTEGER NOT NULL CHECK (VoucherNo > 0),
    InvoiceNo {TEXT},
    PartyCode {TEXT} NOT NULL,
    PartyName {TEXT} NOT NULL,
    ServiceDate {DATE} NOT NULL,
    Service {TEXT},
    ServiceAmount {MONEY} NOT NULL DEFAULT 0 CHECK (ServiceAmount >= 0),
    AgentCode {TEXT} NOT NULL,
    AgentName {TEXT} NOT NULL,
    AgentAmount {MONEY} NOT NULL DEFAULT 0 CHECK (AgentAmount >= 0),
    CareOf {TEXT},
    UserName {TEXT},
    Remarks {TEXT},
    IncomeCode {TEXT},
    IncomeName {TEXT},
    EntryDate {DATE}
);
CREATE UNIQUE INDEX ux_OtherServices_RecordNo ON tblOtherServices (RecordNo);
CREATE INDEX ix_OtherServices_Voucher ON tblOtherServices (VoucherType, VoucherNo);
-- The dates of the service list and the register: both read a period.
CREATE INDEX ix_OtherServices_ServiceDate ON tblOtherServices (ServiceDate);

-- The hotel register: one row per record. HotelName and HotelCode are
-- copies of the account's name and code when the row was written, never
-- followed. StartDate and EndDate are the date boxes' texts as shown
-- ("__/__/____" when left empty), never checked or converted. RecordNo is
-- settled at the insert under the numbering lock "tblHotel.RecordNo".
CREATE TABLE tblHotel (
    RecordNo INTEGER NOT NULL CHECK (RecordNo > 0),
    HotelName {TEXT} NOT NULL DEFAULT '',
    HotelCode {TEXT} NOT NULL DEFAULT '',
    VDate {DATE} NOT NULL,
    Location {TEXT} NOT NULL DEFAULT '',
    HotelType {TEXT} NOT NULL DEFAULT '',
    Rooms INTEGER NOT NULL DEFAULT 0 CHECK (Rooms >= 0),
    Beds INTEGER NOT NULL DEFAULT 0 CHECK (Beds >= 0),
    StartDate TEXT NOT NULL DEFAULT '__/__/____',
    EndDate TEXT NOT NULL DEFAULT '__/__/____',
    Rent {MONEY} NOT NULL DEFAULT 0 CHECK (Rent >= 0),
    Remarks {TEXT} NOT NULL DEFAULT '',
    CareOf {TEXT} NOT NULL DEFAULT '',
    UserName {TEXT} NOT NULL DEFAULT '',
    EntryDate {DATE}
);
CREATE UNIQUE INDEX ux_Hotel_RecordNo ON tblHotel (RecordNo);
CREATE INDEX ix_Hotel_Location ON tblHotel (Location, HotelName);

-- The vehicle register: one row per record, as the hotel register. The
-- five vehicle dates are the boxes' texts as shown, never checked.
CREATE TABLE tblVehicle (
    RecordNo INTEGER NOT NULL CHECK (RecordNo > 0),
    VehicleNo {TEXT} NOT NULL DEFAULT '',
    VehicleCode {TEXT} NOT NULL DEFAULT '',
    Model {TEXT} NOT NULL DEFAULT '',
    Type {TEXT} NOT NULL DEFAULT '',
    Company {TEXT} NOT NULL DEFAULT '',
    PurchaseDate TEXT NOT NULL DEFAULT '__/__/____',
    Price {MONEY} NOT NULL DEFAULT 0 CHECK (Price >= 0),
    Seats INTEGER NOT NULL DEFAULT 0 CHECK (Seats >= 0),
    License TEXT NOT NULL DEFAULT '__/__/____',
    Insurance TEXT NOT NULL DEFAULT '__/__/____',
    Inspection TEXT NOT NULL DEFAULT '__/__/____',
    Transport TEXT NOT NULL DEFAULT '__/__/____',
    Remarks {TEXT} NOT NULL DEFAULT '',
    CareOf {TEXT} NOT NULL DEFAULT '',
    UserName {TEXT} NOT NULL DEFAULT '',
    EntryDate {DATE}
);
CREATE UNIQUE INDEX ux_Vehicle_RecordNo ON tblVehicle (RecordNo);
CREATE INDEX ix_Vehicle_VehicleNo ON tblVehicle (VehicleNo);

-- Reminder alerts, numbered by the database. EventDate is the box's text as
-- shown, never checked. Status is "PROCESS" (open) or "COMPLETE" (done).
CREATE TABLE tblAlert (
    SrNo {ID},
    Subject {TEXT} NOT NULL DEFAULT '',
    AlertDate {DATE} NOT NULL,
    EventDate TEXT NOT NULL DEFAULT '__/__/____',
    Amount {MONEY} NOT NULL DEFAULT 0 CHECK (Amount >= 0),
    Remarks {TEXT} NOT NULL DEFAULT '',
    Status TEXT NOT NULL CHECK (Status IN ('PROCESS', 'COMPLETE')),
    UserName {TEXT} NOT NULL DEFAULT '',
    EntryDate {DATE}
);
CREATE INDEX ix_Alert_Status ON tblAlert (Status, AlertDate);
