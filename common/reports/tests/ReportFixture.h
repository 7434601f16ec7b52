// A program folder with the archive, the Member and the Commodity databases made by the
// database tool, the business objects registered, and the records of one cafe's day: a duty
// taken over at 08:30 on 2004-05-01 (Asia/Shanghai) with records that carry the cases the
// pages must get right.
#pragma once

#include <string>

#include "ADODBPtr.h"
#include "ProgramFolderTest.h"
#include "SappetaPtr.h"
#include "com/types.h"
#include "common_reports/CHtmlReport.h"

namespace report_testing {

inline constexpr LONG kEvening = 1083328200;    // 2004-04-30 20:30, closed, cash counted right
inline constexpr LONG kMorning = 1083371400;    // 2004-05-01 08:30, closed, counted short
inline constexpr LONG kAfternoon = 1083400200;  // 2004-05-01 16:30, still open
inline constexpr LONG kNight = 1083429000;      // 2004-05-02 00:30, closed, more left than counted
inline constexpr LONG kQuiet = 1083457800;      // 2004-05-02 08:30, no records of any kind

// The cafe's name, with markup characters and one character GBK has no code for.
inline constexpr const char* kCafe = "一号店<&\"한>";

class ReportFixture : public testing_support::ProgramFolderTest {
protected:
    ReportFixture();

    // An OLE date of a local moment "YYYY-MM-DD HH:MM".
    static std::string Ole(const char* moment);
    // Runs statements on a database of the folder behind the objects' back.
    void Sql(database::DatabaseKind kind, const std::string& statements);
    // The records of the day above, in all three databases.
    void AddDayOfRecords();

    _RecordsetPtr CashIncome(LONG duty);
    _RecordsetPtr Sell(LONG duty);
    _RecordsetPtr Events(LONG duty);
    _RecordsetPtr BadDebts(LONG duty);
    _RecordsetPtr StafferUse(LONG duty);
    _RecordsetPtr RsvSale(LONG duty);
    _RecordsetPtr RsvConsume(LONG duty);
    _RecordsetPtr Duties();
    _RecordsetPtr DutyAlone(LONG duty);
    _RecordsetPtr Users(LONG duty);

    // The goods records of that morning: a stock with a name that carries markup; a purchase
    // with items and one without, with no person in charge, an empty bill and no supplier; a
    // stock-taking with a surplus and a shortage, and one without items or texts.
    void AddGoodsRecords();
    _RecordsetPtr StorageList();
    // All of them, or those of one number.
    _RecordsetPtr Purchases(LONG number = 0);
    _RecordsetPtr Checks(LONG number = 0);

    CHtmlReport Writer(_Connection* connection = nullptr);
    // The page's bytes; empty when there is no file.
    static std::string Bytes(const std::string& path);
    // Compares with <goldenFolder>/<name> of the source tree; a page that differs is kept in
    // the build folder for a look.
    static void ExpectGolden(const std::string& written, const std::string& name,
                             const std::string& goldenFolder = "common/reports/tests/golden");

    com::ComPtr<_Connection> archive;
    com::ComPtr<_Connection> member;
    com::ComPtr<_Connection> commodity;
    Ibus_CurrencyCPtr currency;
};

}  // namespace report_testing
