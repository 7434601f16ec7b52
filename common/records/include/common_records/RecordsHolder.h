// What the record lists need of their program's database holder. The records browser hands
// its archive connection for both connections; the local query program its Business and its
// Commodity connections.
#pragma once

#include <cstdint>
#include <string>

#include "ADODBPtr.h"
#include "SappetaPtr.h"

class IRecordsHolder {
public:
    // The connection the business tables (everything but the goods sales) are read through.
    virtual _Connection* BusinessConnection() const = 0;
    // The connection the goods sales are read through.
    virtual _Connection* SellConnection() const = 0;
    // The money texts of every list; an empty reference raises E_POINTER at the first amount.
    virtual const Ibus_CurrencyCPtr& Currency() const = 0;

    virtual std::string GetPaymentModeName(std::int32_t code) const = 0;
    virtual std::string GetIncomeTypeName(std::int16_t code) const = 0;
    virtual std::string GetUseModeName(std::int16_t code) const = 0;
    virtual std::string GetCertificateTypeName(const std::string& code) const = 0;
    virtual std::string GetMachineTypeName(std::int16_t code) const = 0;

    // The program folder, without a trailing separator.
    virtual std::string ProgramFolder() const = 0;

protected:
    ~IRecordsHolder() = default;
};
