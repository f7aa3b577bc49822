-- The ledger: every posting of every subsystem. Amounts are ten-thousandths.
-- Voucher number 0 belongs to opening rows ("JV", "OPENING BALANCE") alone.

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
    CHECK (PartyBalance = PartyDR - PartyCR),
    CHECK (VoucherNo > 0 OR (VoucherNo = 0 AND VoucherType = 'JV'
                             AND COALESCE(PartyDesc, '') = 'OPENING BALANCE'))
);
-- The ledger's hot paths: an account over a date range; a voucher by its key.
-- The account index carries the amounts too, so an account's balance (the
-- cash in hand among them) and the days a period's edge adds to the monthly
-- totals are summed from the index alone; and the voucher key, so the
-- vouchers of an account in a period (the cash book's) are found from the
-- index alone.
CREATE INDEX ix_PartyBalance_Party_Date ON tblPartyBalance (PartyCode, VDate, VoucherType, VoucherNo, PartyBalance,
                                                            PartyDR, PartyCR);
-- The cash account ("19-10-001") holds a large share of all postings and its
-- balance, the cash in hand, is read at every cash voucher: its postings
-- have an index of their own, which a sum walks without comparing codes.
CREATE INDEX ix_PartyBalance_Cash ON tblPartyBalance (VDate, PartyBalance) WHERE PartyCode = '19-10-001';
CREATE INDEX ix_PartyBalance_Voucher ON tblPartyBalance (VoucherType, VoucherNo, VDate);
-- SrNo after the date keeps the postings of a day in entry order.
CREATE INDEX ix_PartyBalance_Date ON tblPartyBalance (VDate, SrNo);
-- A period's vouchers in date order with their amounts: the crash report
-- adds each voucher up from this index alone.
CREATE INDEX ix_PartyBalance_DateVoucher ON tblPartyBalance (VDate, VoucherType, VoucherNo, PartyDR, PartyCR);
-- An account has one opening row ("JV" number 0) at most: two workstations
-- giving the same account an opening balance at once cannot both insert one.
CREATE UNIQUE INDEX ux_PartyBalance_Opening ON tblPartyBalance (PartyCode) WHERE VoucherNo = 0;

-- The voucher work table: the lines of the voucher on screen, each with the
-- state that tells the save what to do with it (INSERT, UPDATE, DELETE).
-- Every workstation session keeps its own lines under its SessionId, so two
-- workstations entering vouchers at once never see, save or wipe each
-- other's lines. SrNo is the line number, unique within the session: the
-- ledger's SrNo for lines loaded from a saved voucher.
CREATE TABLE tblPartyBalanceEmpty (
    SessionId TEXT NOT NULL,
    SrNo BIGINT NOT NULL,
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
    SearchDesc {TEXT},
    DBCR TEXT NOT NULL,
    PRIMARY KEY (SessionId, SrNo),
    CHECK (PartyBalance = PartyDR - PartyCR),
    CHECK (DBCR IN ('INSERT', 'UPDATE', 'DELETE'))
);
