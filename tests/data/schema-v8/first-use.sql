-- Rows every account-year database holds before first use. The first
-- administrator is added by korvant-createdb with a hashed password.

INSERT INTO tblConfig (ValueInPoints, DecimalPointsYes, DecimalPointsNo, Child, UpdateStatus)
VALUES ('NO', 0, 2, 2920, '20200108');

INSERT INTO tblQVClientInfo (SDate, EDate, PartyCode, PartyCode1, PartyName, VoucherType, CareOf)
VALUES (NULL, NULL, '', '', '', '', '');

INSERT INTO tblPartyInfo (PartyCode, PartyName, PartyDesc) VALUES ('19-10-001', 'CASH IN HAND', 'CASH IN HAND');
INSERT INTO tblPartyInfo (PartyCode, PartyName, PartyDesc) VALUES ('20-10-001', 'SALES INCOME', 'SALES INCOME');
INSERT INTO tblPartyInfo (PartyCode, PartyName, PartyDesc) VALUES ('20-10-002', 'STOCK EXPENSE ACCOUNT', 'STOCK EXPENSE ACCOUNT');
INSERT INTO tblPartyInfo (PartyCode, PartyName, PartyDesc) VALUES ('20-10-012', 'OTHER SERVICES INCOM', 'OTHER SERVICES INCOME');
