// The shift viewer on a folder installed by scripts/install.sh, each figure beside its reference
// in the same run:
//   PayData/Fill: FillPayDataList of a journal of 5,000 check-outs (aim under 200 ms), beside
//     PayData/ReadAndFormat: the same file read and the same cells formatted, without the list.
//   UserInfo/Fill: FillUserInfoList of a duty of 2,000 check-outs on a view that has kept
//     nothing yet, to the filled list (aim within 3 times), beside UserInfo/RecordsetWalk: the
//     same listing walked, its twenty fields read.
#include <QApplication>
#include <QMainWindow>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "CDatabaseHolder.h"
#include "CMainFrame.h"
#include "CShiftglassApp.h"
#include "CViewMain.h"
#include "PayJournal.h"
#include "YarrickPtr.h"
#include "clock/clock.h"
#include "common_binding/Binding.h"
#include "common_records/RecordFields.h"
#include "common_reports/ReportValues.h"
#include "common_testing/InstalledFolder.h"
#include "ui/list_ctrl.h"
#include "ui/modal_driver.h"

namespace {

constexpr int kCheckOuts = 5000;
constexpr int kUsers = 2000;
constexpr DATE kTen = 46095.0 + 10.0 / 24;  // 2026-03-14 10:00

std::string JournalRecord(int i) {
    std::string bytes(72, '\0');
    const std::string user = "U" + std::to_string(100000 + i);
    std::memcpy(bytes.data(), user.data(), user.size());
    const DATE begin = kTen + i / 86400.0;
    const DATE end = begin + (i % 300) / 1440.0;
    const LONGLONG amounts[] = {1000LL * (i % 97), 500LL * (i % 13), 1500LL * (i % 89),
                                1500LL * (i % 89)};
    std::memcpy(bytes.data() + 24, &begin, 8);
    std::memcpy(bytes.data() + 32, &end, 8);
    std::memcpy(bytes.data() + 40, amounts, sizeof amounts);
    return bytes;
}

struct Program {
    process_testing::InstalledFolder folder;
    CShiftglassDoc document;
    std::unique_ptr<CMainFrame> frame;
    LONG duty = 0;
    Program() {
        timekeeping::FixClock(1773451800);
        std::string journal;
        for (int i = 0; i < kCheckOuts; ++i) journal += JournalRecord(i);
        folder.Put("PayData.dat", journal);
        theHolder.Open(folder.Path());
        if (theHolder.m_bOpen != 1) std::abort();
        duty = theHolder.DutyID();
        std::string sql = "BEGIN;";
        for (int i = 0; i < kUsers; ++i) {
            sql +=
                "INSERT INTO BusTab_User(CheckOutID, PubTitle, DutyID, DutyDate, UserID, "
                "UserType, Name, CertificateType, CertificateID, Company, Country, Detail, "
                "RegisterTm, AdvPaymentCash, AdvPaymentRsv, RemainRsvMoney, ComputerConsume, "
                "ServiceConsume, ChangeOfRsv, PaymentByCash, FactPaymentByCash, PaymentTm) "
                "VALUES(" +
                std::to_string(2000000 + i) + ", '一号店', " + std::to_string(duty) +
                ", 46095, 'U" + std::to_string(i) + "', '普通用户', " +
                (i % 3 ? "'张三'" : "NULL") + ", '11', '110101199001011234', '星海公司', '中国', " +
                (i % 3 ? "'常客'" : "NULL") + ", " + (i % 3 ? "46095.4" : "0") + ", " +
                std::to_string(10000 * (i % 50)) + ", 0, 0, " + std::to_string(5000 * (i % 37)) +
                ", 0, 0, " + std::to_string(-100 * (i % 13)) + ", " +
                std::to_string(-100 * (i % 13)) + ", 46095.41);";
        }
        sql += "COMMIT;";
        if (!folder.Execute("Business.mdb", sql)) std::abort();
        frame = std::make_unique<CMainFrame>(document);
        frame->OnCreate();
        frame->MainWindow()->resize(1200, 800);
        frame->MainWindow()->show();
        frame->OnInitialUpdate();
        QApplication::processEvents();
    }
    ~Program() {
        frame.reset();
        theHolder.Close();
    }
};

std::unique_ptr<Program> theProgram;

Program& TheProgram() {
    if (!theProgram) theProgram = std::make_unique<Program>();
    return *theProgram;
}

void PayDataFill(benchmark::State& state) {
    Program& program = TheProgram();
    for (auto _ : state) program.frame->GetViewMain()->FillPayDataList();
    state.counters["rows"] = program.frame->GetViewMain()->GetListCtrl().GetItemCount();
}
BENCHMARK(PayDataFill)->Name("PayData/Fill")->Unit(benchmark::kMillisecond)->Repetitions(3);

void PayDataReadAndFormat(benchmark::State& state) {
    Program& program = TheProgram();
    const std::string path = PayDataFile(program.folder.Path());
    for (auto _ : state) {
        const reports::PageValues values(theHolder.Currency());
        std::size_t bytes = 0;
        for (const PayDataEntry& entry : ReadPayData(path)) {
            bytes += entry.UserID.size() + reports::PageValues::Moment(entry.Begin).size() +
                     FormatDuration(entry.Begin, entry.End).size() +
                     values.Money(entry.ComputerConsume).size() +
                     values.Money(entry.ServiceConsume).size() +
                     values.Money(entry.PaymentByCash).size() +
                     values.Money(entry.FactPaymentByCash).size();
        }
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(PayDataReadAndFormat)
    ->Name("PayData/ReadAndFormat")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3);

void UserInfoFill(benchmark::State& state) {
    Program& program = TheProgram();
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A view that has read nothing yet: the fill reads the duty's check-outs.
        auto view = std::make_unique<shiftglass::CViewMain>(theHolder, *program.frame);
        view->OnInitialUpdate();
        state.ResumeTiming();
        view->FillUserInfoList();
        state.PauseTiming();
        rows = view->GetListCtrl().GetItemCount();
        view.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(UserInfoFill)->Name("UserInfo/Fill")->Unit(benchmark::kMillisecond)->Repetitions(3);

void UserInfoRecordsetWalk(benchmark::State& state) {
    Program& program = TheProgram();
    for (auto _ : state) {
        const _RecordsetPtr rows = CreateForCall<Ibus_UserInfoBPtr>(CLSID_bus_UserInfoB)
                                       .ListByDutyID(program.duty, theHolder.BusinessConnection());
        const records::RecordFields user(rows,
                                         {"CheckOutID",     "UserID",          "UserType",
                                          "Name",           "CertificateType", "CertificateID",
                                          "Company",        "Country",         "Detail",
                                          "RegisterTm",     "AdvPaymentCash",  "AdvPaymentRsv",
                                          "RemainRsvMoney", "ComputerConsume", "ServiceConsume",
                                          "ChangeOfRsv",    "PaymentByCash",   "FactPaymentByCash",
                                          "PaymentTm",      "DutyID"});
        std::size_t read = 0;
        for (; !rows.GetEOF(); rows.MoveNext()) {
            read +=
                static_cast<std::size_t>(user.Long(0)) + user.Text(1).size() + user.Text(2).size();
            for (std::size_t field = 3; field <= 8; ++field) read += user.TextOrEmpty(field).size();
            read += static_cast<std::size_t>(user.DateOrZero(9));
            for (std::size_t field = 10; field <= 17; ++field)
                read += static_cast<std::size_t>(user.MoneyOrZero(field).int64);
            read +=
                static_cast<std::size_t>(user.Date(18)) + static_cast<std::size_t>(user.Long(19));
        }
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(UserInfoRecordsetWalk)
    ->Name("UserInfo/RecordsetWalk")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("TZ", "Asia/Shanghai", 0);
    QApplication application(argc, argv);
    ui::SetProgramTitle(kShiftglassTitle);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    theProgram.reset();
    benchmark::Shutdown();
    return 0;
}
