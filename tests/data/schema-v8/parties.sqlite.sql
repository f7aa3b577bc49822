-- The code range of the parameter row, PartyCode to PartyCode1, with a "_"
-- of a partly typed code read as "0" at the start and "9" at the end.
CREATE VIEW PartyCodeRange AS
SELECT REPLACE(q.PartyCode, '_', '0') AS CodeFrom,
       REPLACE(q.PartyCode1, '_', '9') AS CodeTo
FROM tblQVClientInfo q;
