// One busy duty of a cafe's live databases, made by the databases themselves: 2,000 check-outs
// of two machine periods each, their cash incomes and 500 goods sales, for the benchmarks that
// export or import it.
#pragma once

#include "com/types.h"

namespace bench {

inline constexpr LONG kBusyDutyID = 1773450000;  // 2026-03-14 09:00 in Asia/Shanghai

// Into Business.mdb.
inline constexpr const char* kBusyDutyBusiness =
    "BEGIN;"
    "INSERT INTO BusTab_Duty VALUES(1773450000,'Lakeside',46095.0,'早班',0,0,0,0,0,0,'张三',"
    "10000);"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
    "INSERT INTO BusTab_User(CheckOutID, PubTitle, DutyID, DutyDate, UserID, UserType, Name, "
    "RegisterTm, AdvPaymentCash, ComputerConsume, PaymentByCash, FactPaymentByCash, PaymentTm) "
    "SELECT i, 'Lakeside', 1773450000, 46095.0, 'U' || i, '普通用户', '客人', 46095.3, 50000, "
    "30000, 30000, 30000, 46095.4 FROM n;"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) "
    "INSERT INTO BusTab_UseHistory(CheckOutID, BeginTm, EndTm, UseMode, MachineID, MachineType, "
    "IPAddr) SELECT (i + 1) / 2, 46095.3, 46095.4, 1, 'A01', 0, '192.168.0.1' FROM n;"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
    "INSERT INTO BusTab_CashIncome(PubTitle, Tm, DutyDate, DutyID, IncomeType, UserID, UserType, "
    "ResultMoney, FactMoney) SELECT 'Lakeside', 46095.4, 46095.0, 1773450000, 1, 'U' || i, "
    "'普通用户', 30000, 30000 FROM n;"
    "COMMIT;";
// Into Commodity.mdb.
inline constexpr const char* kBusyDutyCommodity =
    "BEGIN;"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
    "INSERT INTO ComTab_Sell(CheckOutID, PubTitle, DutyID, DutyDate, DealTm, CommodityName, "
    "UnitPriceAfterDiscount, Quantity, PaymentMode, Remark) SELECT i, 'Lakeside', 1773450000, "
    "46095.0, 46095.35, '可乐', 25000, 1, 1, '' FROM n;"
    "COMMIT;";

}  // namespace bench
