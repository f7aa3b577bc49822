-- The ledger: every posting of every subsystem.

CREATE TABLE tblPartyBalance (
    SrNo {ID},
    VoucherType {TEXT} NOT NULL,
    VoucherNo INTEGER NOT NULL DEFAULT 0,
    InvoiceNo {TEXT},
    VDate {DATE} NOT NULL,
    PartyCode {TEXT} NOT NULL,
    PartyName {TEXT} NOT NULL,
    PartyDR {MONEY} NOT NULL DEFAULT 0,
    PartyCR {MONEY} NOT NULL DEFAULT 0,
    PartyBalance {MONEY} NOT NULL DEFAULT 0,
    PartyDesc {TEXT},
    CareOf {TEXT},
    UserName {TEXT},
    EntryDate {DATE},
    SearchDesc {TEXT},
    RecordNo INTEGER,
    CHECK (PartyBalance = PartyDR - PartyCR)
);
-- The ledger's hot paths: an account over a date range; a voucher by its key.
CREATE INDEX ix_PartyBalance_Party_Date ON tblPartyBalance (PartyCode, VDate);
CREATE INDEX ix_PartyBalance_Voucher ON tblPartyBalance (VoucherType, VoucherNo, VDate);
CREATE INDEX ix_PartyBalance_Date ON tblPartyBalance (VDate);
