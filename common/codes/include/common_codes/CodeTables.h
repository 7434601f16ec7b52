// The code tables of the records, the query and the shift programs, the goods program and the
// report writer: one answer for every program, so a list, a query result and a report name a
// code alike. A program's database holder keeps one CodeTables over its corvala.cfg and its
// own GetPaymentModeName, ... answer through it.
#pragma once

#include <cstdint>
#include <string>

namespace codes {

// Payment modes of the goods sales: 1 "现金现结", 2 "会员储值卡现结", 3 "结帐时结算".
std::string GetPaymentModeName(std::int32_t code);
// Income types of the cash-income records, 1 to 8 (3 is not used and has no name).
std::string GetIncomeTypeName(std::int16_t code);
// Use modes of a machine use: 1 "局域网", 2 "互联网".
std::string GetUseModeName(std::int16_t code);
// Certificate types by their two-digit code, as the desk stores them.
std::string GetCertificateTypeName(const std::string& code);
// Events of a member's history, 1 "开户" to 11 "挂失".
std::string GetMemberEventName(std::int32_t code);

// Every code without a name gives the empty text.
class CodeTables {
public:
    // The server settings file of the program folder, for the machine types.
    explicit CodeTables(std::string cfgPath) : cfgPath_(std::move(cfgPath)) {}

    std::string GetPaymentModeName(std::int32_t code) const {
        return codes::GetPaymentModeName(code);
    }
    std::string GetIncomeTypeName(std::int16_t code) const {
        return codes::GetIncomeTypeName(code);
    }
    std::string GetUseModeName(std::int16_t code) const { return codes::GetUseModeName(code); }
    std::string GetCertificateTypeName(const std::string& code) const {
        return codes::GetCertificateTypeName(code);
    }
    // Read from the file each time: the server's settings sheet may change the list meanwhile.
    std::string GetMachineTypeName(std::int16_t code) const;

    const std::string& CfgPath() const { return cfgPath_; }

private:
    std::string cfgPath_;
};

}  // namespace codes
