-- The code range of the parameter row, PartyCode to PartyCode1, with a "_"
-- of a partly typed code read as "0" at the start and "9" at the end; as
-- citext, so the codes compare as the code columns do, through their indexes.
CREATE VIEW PartyCodeRange AS
SELECT CAST(REPLACE(q.PartyCode, '_', '0') AS citext) AS CodeFrom,
       CAST(REPLACE(q.PartyCode1, '_', '9') AS citext) AS CodeTo
FROM tblQVClientInfo q;
