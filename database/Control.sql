-- Control.mdb: the accounts that are open right now, so that a restarted server can rebuild its
-- user table. Types are Jet's; the creation tool adds the width, range and case rules.

-- One row per open account; every writer removes the user's row before it adds one.
CREATE TABLE CurTab_UserProp (
    UserID TEXT(12),
    UserType TEXT(16),
    Pswd TEXT(10),
    BeginTm DATETIME,
    Timer INTEGER,
    TimerType SMALLINT,
    AdvPaymentCash CURRENCY,
    AdvPaymentRsv CURRENCY,
    UseMode SMALLINT,
    UseModeChangedNum SMALLINT,
    MachineID TEXT(16),
    PriceChanged SMALLINT,
    Registered SMALLINT
);
CREATE UNIQUE INDEX CurTab_UserProp_UserID ON CurTab_UserProp (UserID);

-- The use segments of each open account. No statement inserts CurFlag: a new segment is the
-- current one because of the default, and adding a segment first clears the older ones.
CREATE TABLE CurTab_UseHistory (
    UserID TEXT(12),
    UserType TEXT(16),
    BeginTm DATETIME,
    EndTm DATETIME,
    UseMode SMALLINT,
    MachineID TEXT(16),
    MachineType SMALLINT,
    IPAddr TEXT(16),
    CurFlag INTEGER DEFAULT 1
);
CREATE INDEX CurTab_UseHistory_UserID ON CurTab_UseHistory (UserID);
-- The current segments, and those opened before the account's first log-on (no machine type
-- yet): a log-on and a stored end time find them without reading an account's whole history.
CREATE INDEX CurTab_UseHistory_Current ON CurTab_UseHistory (UserID) WHERE CurFlag <> 0;
CREATE INDEX CurTab_UseHistory_NoMachineType ON CurTab_UseHistory (UserID)
    WHERE MachineType = -1;

-- Goods and services booked to an open account, paid at check-out.
CREATE TABLE CurTab_Commodity (
    ID COUNTER,
    UserID TEXT(12),
    CommodityName TEXT(16),
    UnitPrice CURRENCY,
    Quantity SMALLINT,
    IsChangeStock BIT
);
CREATE INDEX CurTab_Commodity_UserID ON CurTab_Commodity (UserID);

-- Identity registrations by user number. Not unique: a registration outlives its account, and
-- opening a member's account adds a row without looking for the old one.
CREATE TABLE CurTab_Registry (
    UserID TEXT(12),
    Name TEXT(30),
    CertificateType TEXT(2),
    CertificateID TEXT(18),
    Company TEXT(30),
    Country TEXT(10),
    Detail TEXT(30),
    RegisterTm DATETIME
);
CREATE INDEX CurTab_Registry_UserID ON CurTab_Registry (UserID);

-- A settlement that has begun to book money, committed before its first money record and
-- removed with the account's rows, so that a server killed half-way finishes it at its next
-- start (control/users/Settlement.h tells the rules); also a member's opening, which spans the
-- Member database. Only the server reads these rows.
CREATE TABLE CurTab_Settlement (
    CheckOutID INTEGER,
    UserID TEXT(12),
    Kind SMALLINT,
    SettleTm DATETIME,
    DutyID INTEGER,
    DutyDate DATETIME,
    PubTitle TEXT(30),
    CashIncome CURRENCY,
    RsvIncome CURRENCY,
    RsvRemain CURRENCY,
    ComputerConsume CURRENCY,
    ServiceConsume CURRENCY,
    ChangeOfRsv CURRENCY,
    PaymentByCash CURRENCY,
    FactPaymentByCash CURRENCY,
    CashCharge CURRENCY,
    RsvCharge CURRENCY,
    Timer INTEGER,
    EndTm DATETIME,
    Reason TEXT(30),
    MemberDot INTEGER
);
CREATE UNIQUE INDEX CurTab_Settlement_UserID ON CurTab_Settlement (UserID);
CREATE UNIQUE INDEX CurTab_Settlement_CheckOutID ON CurTab_Settlement (CheckOutID);
