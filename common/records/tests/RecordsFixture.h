// A program folder with an archive made by the database tool, the business objects registered,
// and the records of a cafe's day written through those objects: two duties of 2004-05-01
// (Asia/Shanghai) with every income type, a duty still open, and a quiet duty without records.
#pragma once

#include <string>

#include "ADODBPtr.h"
#include "ProgramFolderTest.h"
#include "SappetaPtr.h"
#include "com/types.h"
#include "common_codes/CodeTables.h"
#include "common_records/RecordsHolder.h"

namespace records_testing {

inline constexpr LONG kMorning = 1083371400;    // 2004-05-01 08:30, counted short
inline constexpr LONG kEvening = 1083400200;    // 2004-05-01 16:30, counted below what it left
inline constexpr LONG kOpen = 1083429000;       // 2004-05-02 00:30, still open
inline constexpr LONG kQuiet = 1083457800;      // 2004-05-02 08:30, no records at all
inline constexpr LONG kCheckOutA = 1083373200;  // in the morning, three machine uses
inline constexpr LONG kCheckOutB = 1083377100;  // in the morning, one machine use
inline constexpr const char* kCafe = "一号店";

// An amount from its text, "12.50" or "-10".
CY Money(const char* text);
// An OLE date of a local moment "YYYY-MM-DD HH:MM".
DATE Ole(const char* moment);

class RecordsFolder {
public:
    RecordsFolder();

    testing_support::ProgramFolder& Folder() { return folder_; }
    // One statement on the archive behind the objects' back (for what the desk never writes,
    // NULLs).
    void Sql(const std::string& statement, _Connection* connection = nullptr);
    // The day of records above, in the archive; or the goods sales in one database and the
    // rest in another, as the local query program keeps them.
    void AddDayOfRecords(_Connection* business = nullptr, _Connection* sales = nullptr);
    // The machine types the server's settings file lists.
    void WriteMachineTypes();

    com::ComPtr<_Connection> archive;
    Ibus_CurrencyCPtr currency;

private:
    testing_support::ProgramFolder folder_;
};

// A holder over a business and a goods-sale connection, as each program hands its own.
class TestHolder : public IRecordsHolder {
public:
    TestHolder(_Connection* business, _Connection* sales, Ibus_CurrencyCPtr currency,
               std::string folder)
        : currency_(std::move(currency)),
          business_(business),
          sales_(sales),
          folder_(std::move(folder)),
          codes_(folder_ + "/corvala.cfg") {}

    _Connection* BusinessConnection() const override { return business_; }
    _Connection* SellConnection() const override { return sales_; }
    const Ibus_CurrencyCPtr& Currency() const override { return currency_; }
    std::string GetPaymentModeName(std::int32_t code) const override {
        return codes_.GetPaymentModeName(code);
    }
    std::string GetIncomeTypeName(std::int16_t code) const override {
        return codes_.GetIncomeTypeName(code);
    }
    std::string GetUseModeName(std::int16_t code) const override {
        return codes_.GetUseModeName(code);
    }
    std::string GetCertificateTypeName(const std::string& code) const override {
        return codes_.GetCertificateTypeName(code);
    }
    std::string GetMachineTypeName(std::int16_t code) const override {
        return codes_.GetMachineTypeName(code);
    }
    std::string ProgramFolder() const override { return folder_; }

    // A test may take the money texts away.
    Ibus_CurrencyCPtr currency_;

private:
    _Connection* business_;
    _Connection* sales_;
    std::string folder_;
    codes::CodeTables codes_;
};

}  // namespace records_testing
