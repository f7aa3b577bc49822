-- The spare-parts store: the item master, the receipts into the store and
-- the issues to vehicles. Amounts are ten-thousandths; quantities are whole
-- numbers.

-- One row per item. The code is the digits the user chose, never changed
-- once stored; the name is stored trimmed and is unique without regard to
-- case, as the stock windows find an item by its name.
CREATE TABLE tblItemCoding (
    ItemCode {TEXT} NOT NULL PRIMARY KEY CHECK (length(ItemCode) = length(trim(ItemCode)) AND ItemCode <> ''),
    ItemName {TEXT} NOT NULL CHECK (length(ItemName) = length(trim(ItemName)) AND ItemName <> ''),
    UnitType {TEXT} NOT NULL DEFAULT '',
    VehicleType {TEXT} NOT NULL DEFAULT ''
);
CREATE UNIQUE INDEX ux_ItemCoding_ItemName ON tblItemCoding (ItemName);

-- Receipt lines ("SR"), each with a number of its own; the lines of one
-- supplier's bill share the bill number.
CREATE TABLE tblStock (
    SrNo {ID},
    VoucherType {TEXT} NOT NULL DEFAULT 'SR',
    VoucherNo INTEGER NOT NULL CHECK (VoucherNo > 0),
    BillNo {TEXT} NOT NULL DEFAULT '',
    VDate {DATE} NOT NULL,
    ItemCode {TEXT} NOT NULL REFERENCES tblItemCoding (ItemCode),
    PartyName {TEXT} NOT NULL DEFAULT '',
    Quantity INTEGER NOT NULL DEFAULT 0,
    Rate {MONEY} NOT NULL DEFAULT 0,
    Amount {MONEY} NOT NULL DEFAULT 0,
    ReceivedBy {TEXT} NOT NULL DEFAULT '',
    Remarks {TEXT} NOT NULL DEFAULT '',
    UserName {TEXT} NOT NULL DEFAULT '',
    EntryDate {DATE}
);
CREATE UNIQUE INDEX ux_Stock_Voucher ON tblStock (VoucherType, VoucherNo);
CREATE INDEX ix_Stock_Bill ON tblStock (BillNo);
CREATE INDEX ix_Stock_Item ON tblStock (ItemCode, VDate);
-- The latest receipt of an item proposes the rate of an issue.
CREATE INDEX ix_Stock_ItemLatest ON tblStock (ItemCode, SrNo);

-- Issue lines ("SI") to vehicles, each posted at once as two ledger lines
-- of the same type and number (the vehicle's account debited, the stock
-- expense account credited). PartyName is the vehicle account's name as
-- it was when the issue was written.
CREATE TABLE tblStockIssue (
    VoucherType {TEXT} NOT NULL DEFAULT 'SI',
    VoucherNo INTEGER NOT NULL CHECK (VoucherNo > 0),
    BillNo {TEXT} NOT NULL DEFAULT '',
    VDate {DATE} NOT NULL,
    ItemCode {TEXT} NOT NULL REFERENCES tblItemCoding (ItemCode),
    VehicleNo {TEXT} NOT NULL DEFAULT '',
    Issue INTEGER NOT NULL DEFAULT 0,
    Rate {MONEY} NOT NULL DEFAULT 0,
    Amount {MONEY} NOT NULL DEFAULT 0,
    IssuedBy {TEXT} NOT NULL DEFAULT '',
    Remarks {TEXT} NOT NULL DEFAULT '',
    UserName {TEXT} NOT NULL DEFAULT '',
    EntryDate {DATE},
    PartyName {TEXT} NOT NULL DEFAULT ''
);
CREATE UNIQUE INDEX ux_StockIssue_Voucher ON tblStockIssue (VoucherType, VoucherNo);
CREATE INDEX ix_StockIssue_Bill ON tblStockIssue (BillNo);
CREATE INDEX ix_StockIssue_Item ON tblStockIssue (ItemCode, VDate);
