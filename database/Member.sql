-- Member.mdb: member accounts, their history, validity and stored-value journals. Types are
-- Jet's; the creation tool adds the width, range and case rules.

-- One row per member; the member desk replaces a member by removing the old row first.
CREATE TABLE MemTab_Member (
    MemberID TEXT(12),
    MemberType TEXT(16),
    Name TEXT(30),
    CertificateType TEXT(2),
    CertificateID TEXT(18),
    Company TEXT(30),
    Country TEXT(10),
    Detail TEXT(30),
    Pswd TEXT(10),
    OpenDate DATETIME,
    RemainMoney CURRENCY,
    PubTitle TEXT(30),
    Remark TEXT(30)
);
CREATE UNIQUE INDEX MemTab_Member_MemberID ON MemTab_Member (MemberID);

-- A member's money events.
CREATE TABLE MemTab_History (
    ID COUNTER,
    MemberID TEXT(12),
    EventTm DATETIME,
    Event SMALLINT,
    EventMoney CURRENCY,
    DutyID INTEGER,
    DutyDate DATETIME,
    PubTitle TEXT(30)
);
CREATE INDEX MemTab_History_MemberID ON MemTab_History (MemberID);

-- Validity period and points; one row per member, kept so by the business layer's
-- remove-then-add. Not a unique key: the table itself takes a second row for a member.
CREATE TABLE MemTab_LimitTm (
    MemberID TEXT(12),
    BeginTm DATETIME,
    EndTm DATETIME,
    Flag INTEGER
);
CREATE INDEX MemTab_LimitTm_MemberID ON MemTab_LimitTm (MemberID);

-- Sales of stored value.
CREATE TABLE MemTab_RsvSale (
    ID COUNTER,
    MemberID TEXT(12),
    EventTm DATETIME,
    AddMoney CURRENCY,
    Event SMALLINT,
    DutyID INTEGER,
    PubTitle TEXT(30),
    Settlement SMALLINT,
    Flag INTEGER
);
CREATE INDEX MemTab_RsvSale_DutyID ON MemTab_RsvSale (DutyID);

-- Payments out of the stored value.
CREATE TABLE MemTab_RsvConsume (
    ID COUNTER,
    MemberID TEXT(12),
    EventTm DATETIME,
    AddMoney CURRENCY,
    DutyID INTEGER,
    PubTitle TEXT(30),
    Settlement SMALLINT,
    Flag INTEGER
);
CREATE INDEX MemTab_RsvConsume_DutyID ON MemTab_RsvConsume (DutyID);

-- The settlements whose records this file holds, by check-out number (an opening's by its own
-- negative number), each committed with those records: a server finishing an interrupted
-- settlement writes only the parts not yet here.
CREATE TABLE MemTab_Settled (
    CheckOutID INTEGER
);
CREATE UNIQUE INDEX MemTab_Settled_CheckOutID ON MemTab_Settled (CheckOutID);
