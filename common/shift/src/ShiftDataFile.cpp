#include "common_shift/ShiftDataFile.h"

#include <array>

#include "text/ole_date.h"

namespace shift {
namespace {

constexpr NullRule N = NullRule::None;
constexpr NullRule T = NullRule::EmptyText;
constexpr NullRule Z = NullRule::Zero;

constexpr Column Int(const char* name, NullRule rule = N) {
    return {name, adInteger, 4, rule, VT_I4};
}
constexpr Column Small(const char* name, NullRule rule = N) {
    return {name, adSmallInt, 2, rule, VT_I2};
}
constexpr Column Money(const char* name, NullRule rule = N) {
    return {name, adCurrency, 8, rule, VT_CY};
}
constexpr Column Date(const char* name, NullRule rule = N) {
    return {name, adDate, 8, rule, VT_DATE};
}
constexpr Column Text(const char* name, LONG size, NullRule rule = N) {
    return {name, adBSTR, size, rule, VT_BSTR};
}

constexpr Column kDutyColumns[] = {
    Int("DutyID"),
    Text("PubTitle", 30),
    Date("DutyDate"),
    Text("DutyName", 16),
    Money("CashOnHand"),
    Money("CashRemainToNextDuty"),
    Money("RemainedCashAdvPayment"),
    Money("RemainedRsvAdvPayment"),
    Money("CurCashAdvPayment"),
    Money("CurRsvAdvPayment"),
    Text("Principal", 30),
    Money("FactCashOnHand"),
};

constexpr Column kUserColumns[] = {
    Int("CheckOutID"),
    Text("PubTitle", 30),
    Int("DutyID"),
    Date("DutyDate"),
    Text("UserID", 12),
    Text("UserType", 16),
    Text("Name", 30, T),
    Text("CertificateType", 2, T),
    Text("CertificateID", 18, T),
    Text("Company", 30, T),
    Text("Country", 10, T),
    Text("Detail", 30, T),
    Date("RegisterTm"),
    Money("AdvPaymentCash", Z),
    Money("AdvPaymentRsv", Z),
    Money("RemainRsvMoney", Z),
    Money("ComputerConsume", Z),
    Money("ServiceConsume", Z),
    Money("ChangeOfRsv", Z),
    Money("PaymentByCash", Z),
    Money("FactPaymentByCash", Z),
    Date("PaymentTm"),
};

// MachineType binds as 16-bit but travels as text; the engine converts it when it runs.
constexpr Column kUseHistoryColumns[] = {
    Int("CheckOutID"),     Date("BeginTm"),          Date("EndTm"),
    Small("UseMode"),      Text("MachineID", 16, T), {"MachineType", adSmallInt, 2, T, VT_BSTR},
    Text("IPAddr", 16, T),
};

constexpr Column kBadDebtsColumns[] = {
    Text("PubTitle", 30),       Date("DutyDate"),   Int("DutyID"), Text("UserID", 12),
    Text("UserType", 16),       Date("BeginTm"),    Date("EndTm"), Money("ComputerConsume", Z),
    Money("ServiceConsume", Z), Text("Reason", 30),
};

constexpr Column kCashIncomeColumns[] = {
    Text("PubTitle", 30),    Date("Tm"),           Date("DutyDate"),
    Int("DutyID"),           Small("IncomeType"),  Text("UserID", 12, T),
    Text("UserType", 16, T), Money("ResultMoney"), Money("FactMoney"),
};

constexpr Column kEventColumns[] = {
    Text("PubTitle", 30),     Date("DutyDate"),         Int("DutyID"),         Date("Tm"),
    Text("Principal", 30, T), Text("EventName", 30, T), Text("Remark", 30, T), Small("EventLevel"),
};

constexpr Column kRsvIncomeColumns[] = {
    Text("PubTitle", 30), Date("Tm"),           Date("DutyDate"),  Int("DutyID"),
    Text("UserID", 12),   Text("UserType", 16), Money("SubMoney"),
};

constexpr Column kStafferUseColumns[] = {
    Text("PubTitle", 30), Date("DutyDate"), Int("DutyID"),
    Text("UserID", 12),   Date("BeginTm"),  Date("EndTm"),
};

constexpr Column kSellColumns[] = {
    Int("CheckOutID", Z),
    Text("PubTitle", 30),
    Int("DutyID"),
    Date("DutyDate"),
    Date("DealTm"),
    Text("CommodityName", 16),
    Money("UnitPriceAfterDiscount"),
    Small("Quantity"),
    Small("PaymentMode"),
    Text("Remark", 30, T),
};

constexpr Column kRsvConsumeColumns[] = {
    Text("MemberID", 12), Date("EventTm"),     Money("AddMoney"), Int("DutyID"),
    Text("PubTitle", 30), Small("Settlement"), Int("Flag", Z),
};

constexpr Column kRsvSaleColumns[] = {
    Text("MemberID", 12), Date("EventTm"),      Money("AddMoney"),   Small("Event"),
    Int("DutyID"),        Text("PubTitle", 30), Small("Settlement"), Int("Flag", Z),
};

const std::array<Table, kTableCount> kTables = {{
    {"BusTab_Duty",
     "INSERT INTO BusTab_Duty(DutyID, PubTitle, DutyDate, DutyName, CashOnHand, "
     "CashRemainToNextDuty, RemainedCashAdvPayment, RemainedRsvAdvPayment, CurCashAdvPayment, "
     "CurRsvAdvPayment, Principal, FactCashOnHand) VALUES(?,?,?,?,?,?,?,?,?,?,?,?)",
     kDutyColumns},
    {"BusTab_User",
     "INSERT INTO BusTab_User(CheckOutID, PubTitle, DutyID, DutyDate, UserID, UserType, Name, "
     "CertificateType, CertificateID, Company, Country, Detail, RegisterTm, AdvPaymentCash, "
     "AdvPaymentRsv, RemainRsvMoney, ComputerConsume, ServiceConsume, ChangeOfRsv, "
     "PaymentByCash, FactPaymentByCash, PaymentTm) "
     "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
     kUserColumns},
    {"BusTab_UseHistory",
     "INSERT INTO BusTab_UseHistory(CheckOutID, BeginTm, EndTm, UseMode, MachineID, "
     "MachineType, IPAddr) VALUES(?,?,?,?,?,?,?)",
     kUseHistoryColumns},
    {"BusTab_BadDebts",
     "INSERT INTO BusTab_BadDebts(PubTitle, DutyDate, DutyID, UserID, UserType, BeginTm, "
     "EndTm, ComputerConsume, ServiceConsume, Reason) VALUES(?,?,?,?,?,?,?,?,?,?)",
     kBadDebtsColumns},
    {"BusTab_CashIncome",
     "INSERT INTO BusTab_CashIncome(PubTitle, Tm, DutyDate, DutyID, IncomeType, UserID, "
     "UserType, ResultMoney, FactMoney) VALUES(?,?,?,?,?,?,?,?,?)",
     kCashIncomeColumns},
    {"BusTab_Event",
     "INSERT INTO BusTab_Event(PubTitle, DutyDate, DutyID, Tm, Principal, EventName, Remark, "
     "EventLevel) VALUES(?,?,?,?,?,?,?,?)",
     kEventColumns},
    {"BusTab_RsvIncome",
     "INSERT INTO BusTab_RsvIncome(PubTitle, Tm, DutyDate, DutyID, UserID, UserType, "
     "SubMoney) VALUES(?,?,?,?,?,?,?)",
     kRsvIncomeColumns},
    {"BusTab_StafferUse",
     "INSERT INTO BusTab_StafferUse(PubTitle, DutyDate, DutyID, UserID, BeginTm, EndTm) "
     "VALUES(?,?,?,?,?,?)",
     kStafferUseColumns},
    {"ComTab_Sell",
     "INSERT INTO ComTab_Sell(CheckOutID,PubTitle,DutyID,DutyDate,DealTm,CommodityName,"
     "UnitPriceAfterDiscount,Quantity,PaymentMode,Remark) VALUES(?,?,?,?,?,?,?,?,?,?)",
     kSellColumns},
    {"MemTab_RsvConsume",
     "INSERT INTO MemTab_RsvConsume(MemberID,EventTm,AddMoney,DutyID,PubTitle,Settlement,Flag) "
     "VALUES(?,?,?,?,?,?,?)",
     kRsvConsumeColumns},
    {"MemTab_RsvSale",
     "INSERT INTO MemTab_RsvSale(MemberID,EventTm,AddMoney,Event,DutyID,PubTitle,Settlement,"
     "Flag) VALUES(?,?,?,?,?,?,?,?)",
     kRsvSaleColumns},
}};

}  // namespace

std::span<const Table> Tables() { return kTables; }

const Table& TableAt(TableIndex index) { return kTables.at(index); }

std::string TemplatePath(const std::string& programFolder) {
    return programFolder + "/DBTemplet/TL_Trans.mdb";
}

std::string ConnectionText(const std::string& path, const std::string& password) {
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path +
           ";Jet OLEDB:Database Password=" + password;
}

std::string SafeNamePart(const std::string& text) {
    std::string safe;
    safe.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        // The C1 controls, U+0080 to U+009F, in UTF-8.
        if (byte == 0xC2 && i + 1 < text.size() &&
            (static_cast<unsigned char>(text[i + 1]) & 0xE0) == 0x80) {
            safe += '-';
            ++i;
            continue;
        }
        const bool reserved = byte < 0x20 || byte == 0x7F || c == '\\' || c == '/' || c == ':' ||
                              c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|';
        safe += reserved ? '-' : c;
    }
    return safe;
}

std::string DutyBaseName(const std::string& pubTitle, DATE dutyDate, const std::string& dutyName) {
    return SafeNamePart(pubTitle) + "_" + text::FormatDate(dutyDate, "%Y年%m月%d日") + "_" +
           SafeNamePart(dutyName);
}

std::string DataFileBaseName(const std::string& pubTitle, DATE dutyDate,
                             const std::string& dutyName, LONG dutyID) {
    return DutyBaseName(pubTitle, dutyDate, dutyName) + "@" + std::to_string(dutyID);
}

}  // namespace shift
