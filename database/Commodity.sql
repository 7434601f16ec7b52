-- Commodity.mdb: the goods, their discounts, purchases, stock-takings, sales and stock. Types are
-- Jet's; the creation tool adds the width, range and case rules. Every goods table names a good
-- by CommodityName.

CREATE TABLE ComTab_CommodityType (
    CommodityID TEXT(3),
    CommodityName TEXT(16),
    UnitName TEXT(8),
    UnitPrice CURRENCY,
    ChangeStock BIT
);
CREATE UNIQUE INDEX ComTab_CommodityType_CommodityID ON ComTab_CommodityType (CommodityID);

-- The goods discount of each user type, in percent.
CREATE TABLE ComTab_CommodityDiscount (
    UserType TEXT(16),
    DiscountRate SMALLINT
);
CREATE UNIQUE INDEX ComTab_CommodityDiscount_UserType ON ComTab_CommodityDiscount (UserType);

-- Purchase receipts and their lines.
CREATE TABLE ComTab_Stock (
    StockID INTEGER,
    StockDate DATETIME,
    Principal TEXT(30),
    BillID TEXT(30),
    Vender TEXT(30)
);
CREATE UNIQUE INDEX ComTab_Stock_StockID ON ComTab_Stock (StockID);

CREATE TABLE ComTab_StockItem (
    ID COUNTER,
    StockID INTEGER,
    CommodityName TEXT(16),
    Quantity SMALLINT,
    UnitPrice CURRENCY
);
CREATE INDEX ComTab_StockItem_StockID ON ComTab_StockItem (StockID);

-- Stock-takings and the goods whose count differed.
CREATE TABLE ComTab_Check (
    CheckID INTEGER,
    CheckDate DATETIME,
    Principal TEXT(30),
    Remark TEXT(30)
);
CREATE UNIQUE INDEX ComTab_Check_CheckID ON ComTab_Check (CheckID);

CREATE TABLE ComTab_CheckItem (
    ID COUNTER,
    CheckID INTEGER,
    CommodityName TEXT(16),
    CheckResult BIT,
    Quantity SMALLINT
);
CREATE INDEX ComTab_CheckItem_CheckID ON ComTab_CheckItem (CheckID);

-- One row per good sold on one occasion.
CREATE TABLE ComTab_Sell (
    ID COUNTER,
    CheckOutID INTEGER,
    PubTitle TEXT(30),
    DutyID INTEGER,
    DutyDate DATETIME,
    DealTm DATETIME,
    CommodityName TEXT(16),
    UnitPriceAfterDiscount CURRENCY,
    Quantity SMALLINT,
    PaymentMode SMALLINT,
    Remark TEXT(30)
);
CREATE INDEX ComTab_Sell_DutyID ON ComTab_Sell (DutyID);
CREATE INDEX ComTab_Sell_CheckOutID ON ComTab_Sell (CheckOutID);

-- Stock on hand of each stock-kept good. Quantity is a Long: purchases add to it by a 32-bit
-- amount, and a 16-bit column would refuse a large stock.
CREATE TABLE ComTab_Storage (
    CommodityName TEXT(16),
    Quantity INTEGER
);
CREATE UNIQUE INDEX ComTab_Storage_CommodityName ON ComTab_Storage (CommodityName);

-- The settlements whose records this file holds, by check-out number (an opening's by its own
-- negative number), each committed with those records: a server finishing an interrupted
-- settlement writes only the parts not yet here.
CREATE TABLE ComTab_Settled (
    CheckOutID INTEGER
);
CREATE UNIQUE INDEX ComTab_Settled_CheckOutID ON ComTab_Settled (CheckOutID);
