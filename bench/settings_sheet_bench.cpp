// OK of the settings sheet with every page shown, 50 managed machines and 20 items in each list of
// the server page: time per OK and the files rewritten per OK, with a change for every saver but
// the lists, the price file and the machine types, which are written back as they were (no
// rewrite).
#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "CLimitTmMachineList.h"
#include "CServerContext.h"
#include "CSettingSheet.h"
#include "MachineItem.h"
#include "common_members/CMemberDotRule.h"
#include "common_members/CRsvLargressList.h"
#include "common_testing/InstalledFolder.h"
#include "profile/private_profile.h"
#include "profile/profile_file.h"
#include "ui_testing/scripted_modal_driver.h"

namespace {

void FillLists(const std::string& cfg) {
    WritePrivateProfileString("IPAddr", "Num", "50", cfg.c_str());
    for (int i = 0; i < 50; ++i) {
        MachineItem machine;
        machine.machineID = std::to_string(i + 1);
        machine.ipAddr = "127.0.3." + std::to_string(i + 1);
        unsigned char record[MachineItem::kSize];
        machine.Encode(record);
        WritePrivateProfileStruct("IPAddr", ("IP" + std::to_string(i)).c_str(), record,
                                  sizeof record, cfg.c_str());
    }
    for (const char* section : {"Duty", "Principal", "OtherCharge", "Msg", "BadDebts"}) {
        WritePrivateProfileString(section, "Count", "20", cfg.c_str());
        for (int i = 0; i < 20; ++i)
            WritePrivateProfileString(section, (section + std::to_string(i)).c_str(),
                                      ("条目" + std::to_string(i)).c_str(), cfg.c_str());
    }
    WritePrivateProfileString("UserType", "Count", "20", cfg.c_str());
    WritePrivateProfileString("MachineType", "Count", "20", cfg.c_str());
    for (int i = 0; i < 20; ++i) {
        const auto user = UserTypeItem{"用户" + std::to_string(i)}.Encode();
        WritePrivateProfileStruct("UserType", ("UserType" + std::to_string(i)).c_str(), user.data(),
                                  user.size(), cfg.c_str());
        MachineTypeItem machine{"机型" + std::to_string(i)};
        machine.Code = static_cast<std::int16_t>(i);
        const auto bytes = machine.Encode();
        WritePrivateProfileStruct("MachineType", ("MachineType" + std::to_string(i)).c_str(),
                                  bytes.data(), bytes.size(), cfg.c_str());
    }
}

void SheetOkWithEveryPageShown(benchmark::State& state) {
    process_testing::InstalledFolder folder;
    FillLists(folder.CfgPath());
    CServerContext context(folder.Path());
    context.Load();
    CMemberDotRule dotRule(folder.CfgPath());
    CRsvLargressList largress(folder.CfgPath());
    CLimitTmMachineList limitTm(folder.CfgPath());
    ui_testing::ScriptedModalDriver driver;
    const SettingsFrame frame{[] {}, [] {}, dotRule, largress, limitTm};
    std::int64_t runs = 0;
    std::int64_t rewrites = 0;
    for (auto _ : state) {
        // A real change for every saver, so each one rewrites its file.
        context.ServerSetting.PubTitle = "网吧" + std::to_string(runs);
        context.ClientSetting.AdminPswd = std::to_string(runs);
        context.LestTime = static_cast<std::int32_t>(runs % 6000);
        dotRule.AmountPerDot.int64 = 10000 + runs;
        largress.Add({CY{10000 + runs}, CY{1000}});
        CSettingSheet sheet(context, frame);
        std::uint64_t before = 0;
        driver.OnNextDialog([&](ui_testing::DialogScript& script) {
            for (int i = 1; i < sheet.GetPageCount(); ++i) sheet.SetActivePage(i);
            before = profile::FileReplacements();
            script.Click(IDOK);
        });
        sheet.DoModal();
        rewrites += static_cast<std::int64_t>(profile::FileReplacements() - before);
        ++runs;
    }
    state.counters["file_rewrites_per_ok"] =
        static_cast<double>(rewrites) / static_cast<double>(runs);
}
BENCHMARK(SheetOkWithEveryPageShown)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
