// The agent's shortcut pages at start: LoadAll over a program folder of 8 pages, then the first
// page scanned and filled into a list, the first page holding 500 links (each a desktop entry,
// a third with an icon file of their own) and a run environment for every one of them.
#include <unistd.h>

#include <QApplication>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "shell/shell_link.h"
#include "shortcuts/ShortcutBook.h"
#include "ui/list_ctrl.h"
#include "ui/tab_ctrl.h"

namespace fs = std::filesystem;

namespace {

constexpr int kShortcuts = 500;

// A 32 x 32 icon file of one image, BMP form inside.
std::string IconBytes() {
    std::string bytes;
    auto u16 = [&](unsigned v) {
        bytes += static_cast<char>(v & 0xFF), bytes += static_cast<char>(v >> 8);
    };
    auto u32 = [&](unsigned v) { u16(v & 0xFFFF), u16(v >> 16); };
    const unsigned pixels = 32 * 32 * 4, mask = 32 * 4, size = 40 + pixels + mask;
    u16(0), u16(1), u16(1);
    bytes += static_cast<char>(32), bytes += static_cast<char>(32), bytes += '\0', bytes += '\0';
    u16(1), u16(32), u32(size), u32(22);
    u32(40), u32(32), u32(64), u16(1), u16(32), u32(0), u32(pixels + mask), u32(0), u32(0), u32(0),
        u32(0);
    for (unsigned i = 0; i < 32 * 32; ++i) u32(0xFF3070C0);
    bytes.append(mask, '\0');
    return bytes;
}

class Folder {
public:
    Folder() {
        root_ =
            (fs::temp_directory_path() / ("nestiva-pages-" + std::to_string(::getpid()))).string();
        fs::remove_all(root_);
        for (const char* page :
             {"Games", "Internet", "Office", "Chat", "Music", "Movies", "Tools", "Online.2"})
            fs::create_directories(root_ + "/" + page);
        std::ofstream(root_ + "/Internet/game.ico", std::ios::binary) << IconBytes();
        std::string records;
        for (int i = 0; i < kShortcuts; ++i) {
            const std::string name = "游戏" + std::to_string(i);
            shell::ShellLink link;
            link.SetPath("/opt/games/" + std::to_string(i) + "/run");
            link.SetArguments({"-w", "1024"});
            link.SetWorkingDirectory("/opt/games/" + std::to_string(i));
            if (i % 3 == 0) link.SetIconLocation(root_ + "/Internet/game.ico", 0);
            link.Save(root_ + "/Internet/" + name + ".lnk");
            EnviPropsRecord record;
            record.SetName(name);
            record.SetColourDepth(16);
            record.SetWidth(800);
            record.SetHeight(600);
            record.SetInUse(1);
            records.append(reinterpret_cast<const char*>(record.bytes.data()), record.kSize);
        }
        std::ofstream(root_ + "/Internet/EnviProps.DAT", std::ios::binary) << records;
    }
    ~Folder() { fs::remove_all(root_); }
    const std::string& Root() const { return root_; }

private:
    std::string root_;
};

void LoadAllAndFirstPage(benchmark::State& state) {
    Folder folder;
    for (auto _ : state) {
        CTabCtrl tabs;
        CShortcutBook book(folder.Root(), &tabs);
        book.LoadAll();
        CListCtrl list;
        list.SetView(LV_VIEW_ICON);
        book.ShowPage(book.Entries().front().page->Name(), &list);
        if (list.GetItemCount() != kShortcuts) state.SkipWithError("the first page is not whole");
        benchmark::DoNotOptimize(list.GetItemCount());
    }
    state.counters["shortcuts"] = kShortcuts;
}
BENCHMARK(LoadAllAndFirstPage)->Unit(benchmark::kMillisecond)->Repetitions(7);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
