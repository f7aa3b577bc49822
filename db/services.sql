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
