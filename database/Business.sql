-- Business.mdb: the records of closed work, filed by duty. Types are Jet's; the creation tool adds
-- the width, range and case rules. Deleting a duty here deletes that row alone.

-- One row per duty; the open duty is the one whose FactCashOnHand is -1.
CREATE TABLE BusTab_Duty (
    DutyID INTEGER,
    PubTitle TEXT(30),
    DutyDate DATETIME,
    DutyName TEXT(16),
    CashOnHand CURRENCY,
    CashRemainToNextDuty CURRENCY,
    RemainedCashAdvPayment CURRENCY,
    RemainedRsvAdvPayment CURRENCY,
    CurCashAdvPayment CURRENCY,
    CurRsvAdvPayment CURRENCY,
    Principal TEXT(30),
    FactCashOnHand CURRENCY
);
CREATE UNIQUE INDEX BusTab_Duty_DutyID ON BusTab_Duty (DutyID);

-- Amounts taken from members' stored value at settlement.
CREATE TABLE BusTab_RsvIncome (
    ID COUNTER,
    PubTitle TEXT(30),
    Tm DATETIME,
    DutyDate DATETIME,
    DutyID INTEGER,
    UserID TEXT(12),
    UserType TEXT(16),
    SubMoney CURRENCY
);
CREATE INDEX BusTab_RsvIncome_DutyID ON BusTab_RsvIncome (DutyID);

-- Every movement of money at the desk, typed by income type.
CREATE TABLE BusTab_CashIncome (
    ID COUNTER,
    PubTitle TEXT(30),
    Tm DATETIME,
    DutyDate DATETIME,
    DutyID INTEGER,
    IncomeType SMALLINT,
    UserID TEXT(12),
    UserType TEXT(16),
    ResultMoney CURRENCY,
    FactMoney CURRENCY
);
CREATE INDEX BusTab_CashIncome_DutyID ON BusTab_CashIncome (DutyID);
-- A member's cash consumption is looked up by the member's number, one member at a time.
CREATE INDEX BusTab_CashIncome_UserID ON BusTab_CashIncome (UserID);

-- Consumption written off unpaid.
CREATE TABLE BusTab_BadDebts (
    ID COUNTER,
    PubTitle TEXT(30),
    DutyDate DATETIME,
    DutyID INTEGER,
    UserID TEXT(12),
    UserType TEXT(16),
    BeginTm DATETIME,
    EndTm DATETIME,
    ComputerConsume CURRENCY,
    ServiceConsume CURRENCY,
    Reason TEXT(30)
);
CREATE INDEX BusTab_BadDebts_DutyID ON BusTab_BadDebts (DutyID);

-- One row per check-out, numbered by the moment of the check-out.
CREATE TABLE BusTab_User (
    CheckOutID INTEGER,
    PubTitle TEXT(30),
    DutyID INTEGER,
    DutyDate DATETIME,
    UserID TEXT(12),
    UserType TEXT(16),
    Name TEXT(30),
    CertificateType TEXT(2),
    CertificateID TEXT(18),
    Company TEXT(30),
    Country TEXT(10),
    Detail TEXT(30),
    RegisterTm DATETIME,
    AdvPaymentCash CURRENCY,
    AdvPaymentRsv CURRENCY,
    RemainRsvMoney CURRENCY,
    ComputerConsume CURRENCY,
    ServiceConsume CURRENCY,
    ChangeOfRsv CURRENCY,
    PaymentByCash CURRENCY,
    FactPaymentByCash CURRENCY,
    PaymentTm DATETIME
);
CREATE UNIQUE INDEX BusTab_User_CheckOutID ON BusTab_User (CheckOutID);
CREATE INDEX BusTab_User_DutyID ON BusTab_User (DutyID);

-- The machine periods of a check-out; reached from a duty through its check-outs.
CREATE TABLE BusTab_UseHistory (
    CheckOutID INTEGER,
    BeginTm DATETIME,
    EndTm DATETIME,
    UseMode SMALLINT,
    MachineID TEXT(16),
    MachineType SMALLINT,
    IPAddr TEXT(16)
);
CREATE INDEX BusTab_UseHistory_CheckOutID ON BusTab_UseHistory (CheckOutID);

-- Staff use of the machines.
CREATE TABLE BusTab_StafferUse (
    ID COUNTER,
    PubTitle TEXT(30),
    DutyDate DATETIME,
    DutyID INTEGER,
    UserID TEXT(12),
    BeginTm DATETIME,
    EndTm DATETIME
);
CREATE INDEX BusTab_StafferUse_DutyID ON BusTab_StafferUse (DutyID);

-- The operator-event log.
CREATE TABLE BusTab_Event (
    ID COUNTER,
    PubTitle TEXT(30),
    DutyDate DATETIME,
    DutyID INTEGER,
    Tm DATETIME,
    Principal TEXT(30),
    EventName TEXT(30),
    Remark TEXT(30),
    EventLevel SMALLINT
);
CREATE INDEX BusTab_Event_DutyID ON BusTab_Event (DutyID);

-- The settlements whose records this file holds, by check-out number (an opening's by its own
-- negative number), each committed with those records: a server finishing an interrupted
-- settlement writes only the parts not yet here.
CREATE TABLE BusTab_Settled (
    CheckOutID INTEGER
);
CREATE UNIQUE INDEX BusTab_Settled_CheckOutID ON BusTab_Settled (CheckOutID);
