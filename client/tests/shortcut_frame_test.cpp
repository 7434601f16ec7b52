// The shortcut pages in the agent's frame: the tabs at start, the first page shown after the
// first update, a tab change, and a double click that starts the shortcut under the pointer.
#include <QAbstractItemModel>
#include <QListView>
#include <QTest>

#include <filesystem>

#include "AgentFixture.h"
#include "agent/MainFrame.h"
#include "agent/NestivaView.h"
#include "agent/ShortcutParts.h"
#include "shell/shell_link.h"
#include "ui/list_ctrl.h"
#include "ui/tab_ctrl.h"

namespace fs = std::filesystem;

namespace {

class ShortcutsInFrame : public client_testing::AgentTest {
protected:
    ShortcutsInFrame() {
        // The runtime folder lies outside the program folder, which holds pages only.
        runtime =
            (fs::temp_directory_path() / ("nestiva-run-" + std::to_string(::getpid()))).string();
        ::setenv("NESTIVA_RUNTIME", runtime.c_str(), 1);
        for (const auto& [file, target] : {std::pair{"Internet/Web.lnk", "/usr/bin/browser"},
                                           {"Games/Red.lnk", "/opt/red"},
                                           {"Games/Blue.lnk", "/opt/blue"}}) {
            fs::create_directories(fs::path(folder.Path(file)).parent_path());
            shell::ShellLink link;
            link.SetPath(target);
            link.SetWorkingDirectory("/opt");
            link.Save(folder.Path(file));
        }
    }
    ~ShortcutsInFrame() override {
        ::unsetenv("NESTIVA_RUNTIME");
        fs::remove_all(runtime);
    }
    std::vector<std::string> Shown() const {
        std::vector<std::string> names;
        CListCtrl* list = mainFrame->View()->List();
        for (int i = 0; i < list->GetItemCount(); ++i) names.push_back(list->GetItemText(i, 0));
        return names;
    }

    std::string runtime;
    ShortcutParts shortcutPages;
    ClientParts shortcuts{nullptr, nullptr, &shortcutPages};
    std::unique_ptr<CMainFrame> mainFrame;
};

TEST_F(ShortcutsInFrame, TabsAtStartAndADoubleClickStartsTheIconUnderThePointer) {
    utility.m_nClientState = CSysUtility::kNormalUse;
    utility.m_nScreenProp = 0;
    mainFrame = std::make_unique<CMainFrame>(utility, shortcuts);
    ASSERT_TRUE(mainFrame->OnCreate());
    mainFrame->ShowWindow(true);
    CTabCtrl& tabs = *mainFrame->Tabs();
    ASSERT_EQ(tabs.GetItemCount(), 2);
    EXPECT_EQ(mainFrame->CurrentTabText(), "Internet");
    ASSERT_TRUE(client_testing::Spin([&] { return Shown() == std::vector<std::string>{"Web"}; }));

    tabs.SetCurSel(1);
    tabs.onSelChange();
    ASSERT_EQ(Shown(), (std::vector<std::string>{"Blue", "Red"}));

    QListView* icons = mainFrame->View()->List()->IconView();
    ASSERT_NE(icons, nullptr);
    const QRect red = icons->visualRect(icons->model()->index(1, 0));
    QTest::mouseMove(icons->viewport(), red.center());
    QTest::mouseClick(icons->viewport(), Qt::LeftButton, Qt::NoModifier, red.center());
    QTest::mouseDClick(icons->viewport(), Qt::LeftButton, Qt::NoModifier, red.center());
    auto requests = pc->Requests();
    EXPECT_NE(std::find(requests.begin(), requests.end(), "Launch /opt/red | /opt"),
              requests.end());

    // Locked: the same double click starts nothing.
    utility.m_nClientState = CSysUtility::kLocked;
    const auto before = pc->Requests().size();
    QTest::mouseDClick(icons->viewport(), Qt::LeftButton, Qt::NoModifier, red.center());
    EXPECT_EQ(pc->Requests().size(), before);
    mainFrame.reset();
    EXPECT_EQ(shortcuts.ShortcutBook(), nullptr);
}

}  // namespace
