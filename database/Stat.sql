-- Stat.mdb: the archive of the data-management program, holding the shifts of one or more cafes
-- as imported from shift-data files. Its tables are those of the live databases, defined the
-- same way; unlike the live Business.mdb, the archive keeps a duty's records together:
--   (1) deleting a duty deletes every row that carries its DutyID, and with a check-out its
--       machine periods;
--   (2) renumbering a duty or a check-out carries the new number to every row of it, so an
--       import can renumber in the shift-data file before it copies the tables.

-- @tables Business.sql: BusTab_Duty BusTab_User BusTab_UseHistory BusTab_BadDebts
-- @tables Business.sql: BusTab_CashIncome BusTab_Event BusTab_RsvIncome BusTab_StafferUse
-- @tables Commodity.sql: ComTab_Sell
-- @tables Member.sql: MemTab_RsvConsume MemTab_RsvSale

CREATE TRIGGER BusTab_Duty_Delete AFTER DELETE ON BusTab_Duty
BEGIN
    DELETE FROM BusTab_User WHERE DutyID = OLD.DutyID;
    DELETE FROM BusTab_BadDebts WHERE DutyID = OLD.DutyID;
    DELETE FROM BusTab_CashIncome WHERE DutyID = OLD.DutyID;
    DELETE FROM BusTab_Event WHERE DutyID = OLD.DutyID;
    DELETE FROM BusTab_RsvIncome WHERE DutyID = OLD.DutyID;
    DELETE FROM BusTab_StafferUse WHERE DutyID = OLD.DutyID;
    DELETE FROM ComTab_Sell WHERE DutyID = OLD.DutyID;
    DELETE FROM MemTab_RsvConsume WHERE DutyID = OLD.DutyID;
    DELETE FROM MemTab_RsvSale WHERE DutyID = OLD.DutyID;
END;

CREATE TRIGGER BusTab_Duty_Renumber AFTER UPDATE OF DutyID ON BusTab_Duty
WHEN NEW.DutyID IS NOT OLD.DutyID
BEGIN
    UPDATE BusTab_User SET DutyID = NEW.DutyID WHERE DutyID = OLD.DutyID;
    UPDATE BusTab_BadDebts SET DutyID = NEW.DutyID WHERE DutyID = OLD.DutyID;
    UPDATE BusTab_CashIncome SET DutyID = NEW.DutyID WHERE DutyID = OLD.DutyID;
    UPDATE BusTab_Event SET DutyID = NEW.DutyID WHERE DutyID = OLD.DutyID;
    UPDATE BusTab_RsvIncome SET DutyID = NEW.DutyID WHERE DutyID = OLD.DutyID;
    UPDATE BusTab_StafferUse SET DutyID = NEW.DutyID WHERE DutyID = OLD.DutyID;
    UPDATE ComTab_Sell SET DutyID = NEW.DutyID WHERE DutyID = OLD.DutyID;
    UPDATE MemTab_RsvConsume SET DutyID = NEW.DutyID WHERE DutyID = OLD.DutyID;
    UPDATE MemTab_RsvSale SET DutyID = NEW.DutyID WHERE DutyID = OLD.DutyID;
END;

CREATE TRIGGER BusTab_User_Delete AFTER DELETE ON BusTab_User
BEGIN
    DELETE FROM BusTab_UseHistory WHERE CheckOutID = OLD.CheckOutID;
END;

-- A sale carries the check-out number only when it was paid at that check-out; sales at the
-- desk of other duties may share a number such as 0, so only the check-out's own duty follows.
CREATE TRIGGER BusTab_User_Renumber AFTER UPDATE OF CheckOutID ON BusTab_User
WHEN NEW.CheckOutID IS NOT OLD.CheckOutID
BEGIN
    UPDATE BusTab_UseHistory SET CheckOutID = NEW.CheckOutID
        WHERE CheckOutID = OLD.CheckOutID;
    UPDATE ComTab_Sell SET CheckOutID = NEW.CheckOutID
        WHERE CheckOutID = OLD.CheckOutID AND DutyID = OLD.DutyID;
END;
