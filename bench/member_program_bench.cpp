// The member program on a folder installed by scripts/install.sh, each figure beside its
// reference in the same run: the tree of 20,000 members (OnLoadMembers) against a raw sqlite3
// walk of the same three columns; FillMembers of one café's 5,000 members (one GetMemberDot
// each) against a raw walk of those rows with one points lookup each; the idle update of
// 32813 (one GetMemberType); the archive page of 20,000 members against writing its bytes; a
// top-up from its OK to the member shown again against its four rows written by raw sqlite3
// (one transaction per database); the reset of 20,000 members' points against one raw UPDATE.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QMainWindow>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "CDatabaseHolder.h"
#include "CLeftView.h"
#include "CMainFrame.h"
#include "CMemberApp.h"
#include "CViewMembers.h"
#include "HarroletPtr.h"
#include "clock/clock.h"
#include "common_binding/Binding.h"
#include "common_reports/CHtmlReport.h"
#include "common_testing/InstalledFolder.h"
#include "ui/cmd_ui.h"
#include "ui/modal_driver.h"

namespace {

constexpr int kMembers = 20000;
constexpr int kCafes = 4;  // 5,000 members each

struct Program {
    process_testing::InstalledFolder folder;
    CMemberDoc document;
    std::unique_ptr<CMainFrame> frame;
    Program() {
        timekeeping::FixClock(1773451800);
        std::string sql = "BEGIN;";
        for (int i = 0; i < kMembers; ++i) {
            const std::string id = std::to_string(100000 + i);
            const std::string cafe = "分店" + std::to_string(i % kCafes);
            sql +=
                "INSERT INTO MemTab_Member(MemberID, MemberType, Name, CertificateType, "
                "CertificateID, Company, Country, Detail, Pswd, OpenDate, RemainMoney, "
                "PubTitle, Remark) VALUES('" +
                id + "', '" + (i % 3 ? "会员" : "VIP") + "', '韩梅', '11', '110101199001011234', " +
                "'星海公司', '中国', '常客', 'pw', " + std::to_string(45000 + i % 1000) + ", " +
                std::to_string(10000 * (i % 500)) + ", '" + cafe + "', NULL);" +
                "INSERT INTO MemTab_LimitTm(MemberID, BeginTm, EndTm, Flag) VALUES('" + id +
                "', 0, 0, " + std::to_string(i % 97) + ");";
        }
        sql += "COMMIT;";
        if (!folder.Execute("Member.mdb", sql)) std::abort();
        theHolder.Open(folder.Path());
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
    std::string MemberDb() const { return folder.PathOf("Database/Member.mdb"); }
    std::string BusinessDb() const { return folder.PathOf("Database/Business.mdb"); }
};

// Made at the first benchmark, ended before the application: its windows go first.
std::unique_ptr<Program> theProgram;

Program& TheProgram() {
    if (!theProgram) theProgram = std::make_unique<Program>();
    return *theProgram;
}

// The raw reference: prepared once per walk, every row stepped, the columns read as text.
std::size_t RawWalk(const std::string& path, const char* sql, const char* bound,
                    const char* perRow) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* rows = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &rows, nullptr);
    if (bound) sqlite3_bind_text(rows, 1, bound, -1, SQLITE_STATIC);
    sqlite3_stmt* each = nullptr;
    if (perRow) sqlite3_prepare_v2(db, perRow, -1, &each, nullptr);
    std::size_t bytes = 0;
    const int columns = sqlite3_column_count(rows);
    while (sqlite3_step(rows) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            const unsigned char* text = sqlite3_column_text(rows, c);
            if (text) bytes += std::string(reinterpret_cast<const char*>(text)).size();
        }
        if (each) {
            sqlite3_bind_text(each, 1, reinterpret_cast<const char*>(sqlite3_column_text(rows, 0)),
                              -1, SQLITE_TRANSIENT);
            if (sqlite3_step(each) == SQLITE_ROW) bytes += sqlite3_column_int(each, 0);
            sqlite3_reset(each);
        }
    }
    sqlite3_finalize(each);
    sqlite3_finalize(rows);
    sqlite3_close(db);
    return bytes;
}

void LoadTreeOf20000(benchmark::State& state) {
    Program& p = TheProgram();
    for (auto _ : state) p.frame->GetLeftView()->OnLoadMembers();
    state.counters["members"] = p.frame->m_nMemberCount;
}
BENCHMARK(LoadTreeOf20000)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

void RawWalkOf20000(benchmark::State& state) {
    Program& p = TheProgram();
    for (auto _ : state)
        benchmark::DoNotOptimize(RawWalk(p.MemberDb(),
                                         "SELECT PubTitle, MemberID, MemberType FROM MemTab_Member",
                                         nullptr, nullptr));
}
BENCHMARK(RawWalkOf20000)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

void FillMembersOf5000(benchmark::State& state) {
    Program& p = TheProgram();
    for (auto _ : state) {
        auto members =
            CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
                .ListByQuery("", "", "", "", "", "", "", "分店1", theHolder.m_pConnMember.get());
        p.frame->GetMembersView()->FillMembers(members);
    }
    state.counters["rows"] = p.frame->GetMembersView()->GetListCtrl().GetItemCount();
}
BENCHMARK(FillMembersOf5000)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

void RawWalkOf5000WithPoints(benchmark::State& state) {
    Program& p = TheProgram();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            RawWalk(p.MemberDb(),
                    "SELECT MemberID, MemberType, OpenDate, PubTitle, RemainMoney, Pswd, Name, "
                    "CertificateType, CertificateID, Company, Country, Detail, Remark FROM "
                    "MemTab_Member WHERE PubTitle = ?",
                    "分店1", "SELECT Flag FROM MemTab_LimitTm WHERE MemberID = ?"));
}
BENCHMARK(RawWalkOf5000WithPoints)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

// What the idle update asks for the two money commands: one GetMemberType each.
void IdleUpdateOfValidity(benchmark::State& state) {
    Program& p = TheProgram();
    p.frame->m_strCurMemberID = "110000";
    for (auto _ : state) {
        CCmdUI probe;
        probe.m_nID = ID_MEMBER_VALIDITY;
        p.frame->OnCmdMsg(ID_MEMBER_VALIDITY, &probe);
        benchmark::DoNotOptimize(probe.m_bEnabled);
    }
}
BENCHMARK(IdleUpdateOfValidity)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

std::string PagePath() { return TheProgram().folder.PathOf("bench_archive.htm"); }

void ArchiveReportOf20000(benchmark::State& state) {
    Program& p = TheProgram();
    auto members = CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
                       .ListByQuery("", "", "", "", "", "", "", "", theHolder.m_pConnMember.get());
    for (auto _ : state) {
        CHtmlReport writer(theHolder.m_pCurrency, theHolder.m_pConnMember.get(), p.folder.Path());
        if (writer.WriteMemberArchive(members.get(), PagePath()) != 1) state.SkipWithError("0");
    }
    state.counters["page_MB"] = std::filesystem::file_size(PagePath()) / 1e6;
}
BENCHMARK(ArchiveReportOf20000)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

void WriteTheSameBytes(benchmark::State& state) {
    std::ostringstream read;
    read << std::ifstream(PagePath(), std::ios::binary).rdbuf();
    const std::string bytes = read.str();
    const std::string copy = PagePath() + ".copy";
    for (auto _ : state) {
        std::FILE* file = std::fopen(copy.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}
BENCHMARK(WriteTheSameBytes)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

// A top-up of 25.00 from the dialog's OK: the duty loaded again, the four rows and the points
// in one transaction per database, the member shown again with its history. Each top-up goes
// to the next member, as at a desk: one member topped up at every iteration would show a
// history as long as the iterations run, and the figure would grow with their count.
void TopUpFromOk(benchmark::State& state) {
    Program& p = TheProgram();
    CMemberDotRule& rule = p.frame->m_DotRule;
    rule.AmountPerDot = CY{100000};
    rule.Mode = CMemberDotRule::kModeAtTopUp;
    static int next = 0;
    for (auto _ : state) {
        const std::string id = std::to_string(100000 + 3 * (next++ % (kMembers / 3)) + 1);
        if (!p.frame->BookAddMoney(id, "会员", CY{250000})) state.SkipWithError("refused");
    }
    state.counters["commits"] = p.frame->m_nLastCommits;
}
BENCHMARK(TopUpFromOk)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void Run(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
}

void RawTopUpRows(benchmark::State& state) {
    Program& p = TheProgram();
    sqlite3* member = nullptr;
    sqlite3* business = nullptr;
    sqlite3_open(p.MemberDb().c_str(), &member);
    sqlite3_open(p.BusinessDb().c_str(), &business);
    for (auto _ : state) {
        Run(member,
            "BEGIN IMMEDIATE;"
            "UPDATE MemTab_Member SET RemainMoney = RemainMoney + 250000 WHERE MemberID = "
            "'110002';"
            "INSERT INTO MemTab_History(MemberID, EventTm, Event, EventMoney, DutyID, DutyDate, "
            "PubTitle) VALUES('110002', 46095.4, 2, 250000, 1, 46095, '');"
            "INSERT INTO MemTab_RsvSale(MemberID, EventTm, AddMoney, Event, DutyID, PubTitle, "
            "Settlement, Flag) VALUES('110002', 46095.4, 250000, 2, 1, '', 0, 0);"
            "COMMIT;");
        Run(business,
            "BEGIN IMMEDIATE;"
            "INSERT INTO BusTab_CashIncome(IncomeType, ResultMoney, FactMoney, Tm, UserID, "
            "UserType, DutyID, DutyDate, PubTitle) VALUES(4, 250000, 250000, 46095.4, '110002', "
            "'会员', 1, 46095, '');"
            "COMMIT;");
    }
    sqlite3_close(business);
    sqlite3_close(member);
    state.counters["commits"] = 2;
}
BENCHMARK(RawTopUpRows)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void ResetPointsOf20000(benchmark::State& state) {
    Program& p = TheProgram();
    for (auto _ : state) p.frame->ResetAllPoints();
    state.counters["commits"] = p.frame->m_nLastCommits;
}
BENCHMARK(ResetPointsOf20000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void RawResetUpdate(benchmark::State& state) {
    Program& p = TheProgram();
    sqlite3* member = nullptr;
    sqlite3_open(p.MemberDb().c_str(), &member);
    for (auto _ : state) Run(member, "UPDATE MemTab_LimitTm SET Flag = 0");
    sqlite3_close(member);
    state.counters["commits"] = 1;
}
BENCHMARK(RawResetUpdate)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("TZ", "Asia/Shanghai", 0);
    QApplication application(argc, argv);
    ui::SetProgramTitle(kMemberTitle);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    theProgram.reset();
    benchmark::Shutdown();
    return 0;
}
