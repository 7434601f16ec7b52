// The desk's check-outs through their real dialogs, driven by the scripted modal driver: one
// ordinary user opened to closed after the pay button (median, and the commits one check-out
// makes across the four databases), the same for a member paying partly from the stored value,
// twenty users in the multi-user check-out, and a cash sale of twenty goods at the desk with its
// cash income.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "CMemberCheckOutDlg.h"
#include "CMultiCheckOutDlg.h"
#include "CServerContext.h"
#include "CommodityDlgs.h"
#include "DeskServices.h"
#include "FeldspinPtr.h"
#include "HarroletPtr.h"
#include "NormalCheckOutDlgs.h"
#include "YarrickPtr.h"
#include "clock/clock.h"
#include "common_testing/InstalledFolder.h"
#include "ui/list_ctrl.h"
#include "ui_testing/dialog_script.h"
#include "ui_testing/scripted_modal_driver.h"
#include "wal_commits.h"

namespace {

// Desk services that do nothing, so that a timed check-out covers the dialog and its database work
// without the registration, speech and list updates the real services would add. The answers a
// caller uses are neutral: the event sink is an empty pointer, and CalcMemberCharge hands the
// charge back unchanged, so a member pays the full amount.
class QuietDeskServices : public DeskServices {
public:
    void AddUser(const Ibus_UserCPtr&) override {}
    void RefreshUser(const std::string&) override {}
    com::ComPtr<IUnknown> MakeUserEventSink() override { return {}; }
    void ToRegister(const std::string&) override {}
    void SendRegisterInfoToGASoft(const std::string&) override {}
    CY CalcMemberCharge(std::int32_t, const std::string&, CY charge) override { return charge; }
    void AddDotAfterConsumption(const std::string&, CY) override {}
    void SpeakAmount(std::int32_t) override {}
};

// The desk the dialogs run against. The order of the fields matters: context is built from
// folder.Path(), so folder has to be declared before it, and it also outlives it on destruction.
struct Desk {
    process_testing::InstalledFolder folder;
    CServerContext context{folder.Path()};
    QuietDeskServices services;
    ui_testing::ScriptedModalDriver driver;
    // Source of the account ids. Open and OpenMember both take from it, so an ordinary user and a
    // member never get the same id and no id comes back within a run.
    long next = 100000;

    Desk() { context.Load(); }
    // Puts an ordinary user straight into the control database, without a dialog, and returns the
    // id to check out. Dates count in days, so the minutes are divided by 1440: 60 minutes ago is
    // 0.0417 of a day before now.
    std::string Open(double minutesAgo) {
        const std::string id = std::to_string(next++);
        InterfaceFrom<Ibus_UsersCPtr>(context.NetPub.GetUsers())
            .AddNormalUser(id, context.NormalUserTypeName,
                           timekeeping::NowDate() - minutesAgo / 1440.0, 0, 3, CY{0}, 2,
                           context.ConnControl.get());
        return id;
    }
    // A member with 50.00 on the record, 1.00 of it prepaid from the stored value.
    std::string OpenMember(double minutesAgo) {
        const std::string id = std::to_string(next++);
        CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
            .Add(id, "会员", "顾客", "11", "110101199001011234", "", "中国", "", "pw",
                 timekeeping::NowDate() - 10, CY{500000}, context.ServerSetting.PubTitle, "",
                 context.ConnMember.get());
        // The member record is written first and the logged-on user second, under the same id. CY
        // counts ten-thousandths, so CY{500000} above is the 50.00 on the record and CY{10000}
        // here the 1.00 prepaid.
        InterfaceFrom<Ibus_UsersCPtr>(context.NetPub.GetUsers())
            .AddMemberUser(id, "会员", timekeeping::NowDate() - minutesAgo / 1440.0, 0, 3, CY{0},
                           CY{10000}, 2, context.CurDuty.get(), context.ConnControl.get(),
                           context.ConnMember.get());
        return id;
    }
};

// One desk for all benchmarks of the program, made on the first call, which comes after main has
// built the QApplication. It is never deleted, so no destructor of it runs at exit once the
// application is gone. Rows written by one benchmark stay in the databases for the next.
Desk& TheDesk() {
    static Desk* desk = new Desk;
    return *desk;
}

// Sums the commits found for the four databases. The figure covers everything so far, so callers
// read it before and after an action and use the difference.
long AllCommits(const process_testing::InstalledFolder& folder) {
    long commits = 0;
    for (const char* name : {"Control.mdb", "Business.mdb", "Commodity.mdb", "Member.mdb"})
        commits += bench::WalCommits(folder.PathOf(std::string("Database/") + name));
    return commits;
}

// DoModal returns only when the dialog closes, so the click on the pay button has to be queued
// with the driver beforehand.
void CheckOut(Desk& desk, const std::string& id) {
    CNormalCheckOutDlg dialog(desk.context, desk.services, id);
    desk.driver.OnNextDialog([](ui_testing::DialogScript& script) { script.Click(IDOK); });
    dialog.DoModal();
}

void NormalCheckOut(benchmark::State& state) {
    Desk& desk = TheDesk();
    {
        // One check-out is made outside the timed loop just to count its commits, which keeps the
        // reading of the databases out of the measured time. The counter is a plain value, not
        // divided by the iterations, so it stays the figure for one check-out.
        const std::string id = desk.Open(60);
        const long before = AllCommits(desk.folder);
        CheckOut(desk, id);
        state.counters["commits"] = static_cast<double>(AllCommits(desk.folder) - before);
    }
    for (auto _ : state) {
        // Each check-out uses up its user, so every pass needs a new one. Opening it is left out
        // of the time.
        state.PauseTiming();
        const std::string id = desk.Open(60);
        state.ResumeTiming();
        CheckOut(desk, id);
    }
}
BENCHMARK(NormalCheckOut)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void MemberCheckOut(Desk& desk, const std::string& id) {
    CMemberCheckOutDlg dialog(desk.context, desk.services, id);
    desk.driver.OnNextDialog([](ui_testing::DialogScript& script) { script.Click(IDOK); });
    dialog.DoModal();
}

// Shares its name with the helper above; the State parameter makes this the overload that
// BENCHMARK registers.
void MemberCheckOut(benchmark::State& state) {
    Desk& desk = TheDesk();
    {
        const std::string id = desk.OpenMember(120);
        const long before = AllCommits(desk.folder);
        MemberCheckOut(desk, id);
        state.counters["commits"] = static_cast<double>(AllCommits(desk.folder) - before);
    }
    for (auto _ : state) {
        state.PauseTiming();
        const std::string id = desk.OpenMember(120);
        state.ResumeTiming();
        MemberCheckOut(desk, id);
    }
}
BENCHMARK(MemberCheckOut)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void MultiCheckOutOf20(benchmark::State& state) {
    Desk& desk = TheDesk();
    for (auto _ : state) {
        state.PauseTiming();
        std::string keys;
        // Builds the input as typed keys, each id ended by a carriage return, for example
        // "100000\r100001\r". The start times run from 30 to 49 minutes ago, so the users differ
        // in length of stay.
        for (int i = 0; i < 20; ++i) keys += desk.Open(30 + i) + "\r";
        state.ResumeTiming();
        CMultiCheckOutDlg dialog(desk.context, desk.services);
        // The keys are fed from inside the script, while the dialog is running. The lambda holds
        // dialog and keys by reference, which works because DoModal runs it before either goes out
        // of scope.
        desk.driver.OnNextDialog([&](ui_testing::DialogScript& script) {
            for (char key : keys) dialog.FeedChar(key);
            script.Click(IDC_MULTI_CHECK_OUT);
        });
        dialog.DoModal();
    }
}
BENCHMARK(MultiCheckOutOf20)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Twenty rows of five goods (four stock-kept), bought in cash: the dialog's sale records, then
// the cash income the command books for the total.
void CashGoodsSaleOf20(Desk& desk) {
    CBuyCommodityDlg dialog(desk.context, "", 1, "", CY{0});
    // Queued before DoModal, like the script, so that a question raised during the sale is
    // answered with yes instead of waiting for a person.
    desk.driver.AnswerMessageBox(IDYES);
    desk.driver.OnNextDialog([](ui_testing::DialogScript& script) {
        auto* goods = static_cast<CListCtrl*>(script.Control(IDC_BUY_CANDIDATES));
        for (int i = 0; i < 20; ++i) {
            // i % 5 goes through the rows 0 to 4 four times, which gives twenty additions from
            // five goods.
            goods->SetItemState(i % 5, LVIS_SELECTED, LVIS_SELECTED);
            script.Click(IDC_BUY_ADD);
        }
        script.Click(IDOK);
    });
    // A sale that did not end with OK books no income. After OK the total is read from the dialog
    // object, which still exists although its window has closed.
    if (dialog.DoModal() != IDOK) return;
    const auto& duty = desk.context.CurDuty;
    CreateForCall<Ibus_CashIncomeBPtr>(CLSID_bus_CashIncomeB)
        .Add(duty.GetPubTitle(), timekeeping::NowDate(), duty.GetDutyDate(), duty.GetDutyID(), 6,
             "", "", dialog.m_TotalMoney, dialog.m_TotalMoney, desk.context.ConnBusiness.get());
}

void CashGoodsSaleOf20(benchmark::State& state) {
    Desk& desk = TheDesk();
    auto goods = CreateForCall<Ibus_CommodityOPtr>(CLSID_bus_CommodityO);
    const char* names[] = {"可乐", "雪碧", "面包", "方便面", "香烟"};
    // Goods "000" to "004" cost 1.55, 2.55, 3.55, 4.55 and 5.55. Only the third, i == 2, is not
    // stock-kept.
    for (int i = 0; i < 5; ++i)
        goods.Add("00" + std::to_string(i), names[i], "个", CY{15500 + 10000 * i},
                  i == 2 ? VARIANT_FALSE : VARIANT_TRUE, desk.context.ConnCommodity.get());
    {
        const long before = AllCommits(desk.folder);
        CashGoodsSaleOf20(desk);
        state.counters["commits"] = static_cast<double>(AllCommits(desk.folder) - before);
    }
    // No pause is needed here: every sale picks from the same five goods, so there is nothing to
    // prepare between passes.
    for (auto _ : state) CashGoodsSaleOf20(desk);
}
BENCHMARK(CashGoodsSaleOf20)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

// The platform and time zone are set before QApplication is built, since Qt picks its platform
// plugin there. Values already in the environment win. The application object has to live until
// the benchmarks have run, because they open dialogs.
int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("TZ")) qputenv("TZ", "Asia/Shanghai");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
