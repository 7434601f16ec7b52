// The shortcut pages over a program folder of the test's own, offscreen: EnviProps.DAT byte for
// byte, a damaged file, the tab order, a dotted folder, adding, renaming and deleting pages, and
// what a double click starts on a recording PC.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <filesystem>
#include <fstream>

#include "ClientFolder.h"
#include "shell/recording_shell.h"
#include "shell/shell_link.h"
#include "shortcuts/ShortcutBook.h"
#include "system/display_modes.h"
#include "system/recording_system.h"
#include "system_testing/helper_process.h"
#include "system_testing/x_server.h"
#include "ui/list_ctrl.h"
#include "ui/tab_ctrl.h"
#include "ui/wnd.h"
#include "ui_testing/ui_test.h"
#include "utility/SysUtility.h"

namespace fs = std::filesystem;

namespace {

class ShortcutPages : public ui_testing::UiTest {
protected:
    std::string Root() const { return folder.folder; }
    void Folder(const std::string& name) const { fs::create_directories(folder.Path(name)); }
    // A link of the page folder: a desktop entry with its target, arguments and folder.
    void Link(const std::string& file, const std::string& target,
              std::vector<std::string> arguments = {}, const std::string& workingFolder = {}) {
        shell::ShellLink link;
        link.SetPath(target);
        link.SetArguments(std::move(arguments));
        link.SetWorkingDirectory(workingFolder);
        ASSERT_TRUE(link.Save(folder.Path(file)));
    }
    static std::vector<std::string> Names(const CShortcutPage& page) {
        std::vector<std::string> names;
        for (const auto& item : page.Items()) names.push_back(item->m_strName);
        return names;
    }
    static std::vector<std::string> TabTexts(const CTabCtrl& tabs) {
        std::vector<std::string> texts;
        for (int i = 0; i < tabs.GetItemCount(); ++i) {
            TCITEM item;
            tabs.GetItem(i, &item);
            texts.push_back(item.pszText);
        }
        return texts;
    }

    ClientFolder folder;
};

// The record as the file holds it, written field by field at its offsets.
std::string Block(const std::string& name, const std::string& companion, int depth, int width,
                  int height, const std::string& vcd, int cabinet, int inUse,
                  const std::string& icon) {
    std::string block(1056, '\0');
    auto text = [&](std::size_t at, const std::string& value) {
        block.replace(at, value.size(), value);
    };
    auto number = [&](std::size_t at, int value) {
        for (int i = 0; i < 4; ++i)
            block[at + i] = static_cast<char>((static_cast<unsigned>(value) >> (8 * i)) & 0xFF);
    };
    text(0, name);
    text(256, companion);
    number(516, depth);
    number(520, width);
    number(524, height);
    text(528, vcd);
    number(788, cabinet);
    number(792, inUse);
    text(796, icon);
    return block;
}

EnviPropsRecord Record(const std::string& name, const std::string& companion, int depth, int width,
                       int height, const std::string& vcd, int cabinet,
                       const std::string& icon = {}) {
    EnviPropsRecord record;
    record.SetName(name);
    record.SetCompanion(companion);
    record.SetColourDepth(depth);
    record.SetWidth(width);
    record.SetHeight(height);
    record.SetVirtualCd(vcd);
    record.SetCabinet(cabinet);
    record.SetIcon(icon);
    return record;
}

TEST_F(ShortcutPages, EnviPropsHoldsOneRecordPerShortcutInFileOrder) {
    Folder("Games");
    Link("Games/Red.lnk", "/opt/red/red");
    Link("Games/Blue.lnk", "/opt/blue/blue");
    CShortcutPage page("Games", Root());
    page.Scan();
    ASSERT_EQ(Names(page), (std::vector<std::string>{"Blue", "Red"}));

    EnviPropsRecord red = Record("Red", "/opt/cn/cn", 32, 1024, 768, "/cd/red.vcd", 3);
    EXPECT_EQ(page.SetEnviProps("red", &red, false), 1);
    EnviPropsRecord blue = Record("Blue", "", 8, 640, 480, "", 0);
    EXPECT_EQ(page.SetEnviProps("Blue", &blue, false), 1);
    const std::string redBytes = Block("Red", "/opt/cn/cn", 32, 1024, 768, "/cd/red.vcd", 3, 1, "");
    const std::string blueBytes = Block("Blue", "", 8, 640, 480, "", 0, 1, "");
    EXPECT_EQ(folder.Take("Games/EnviProps.DAT"), redBytes + blueBytes);

    // Another case of the name replaces the record in its place.
    EnviPropsRecord redAgain = Record("RED", "", 16, 800, 600, "", 0);
    page.SetEnviProps("RED", &redAgain, false);
    EXPECT_EQ(folder.Take("Games/EnviProps.DAT"),
              Block("RED", "", 16, 800, 600, "", 0, 1, "") + blueBytes);
    // Switched off: the file holds the other records only.
    page.SetEnviProps("Red", nullptr, false);
    EXPECT_EQ(folder.Take("Games/EnviProps.DAT"), blueBytes);
    // No such shortcut: nothing changes.
    EXPECT_EQ(page.SetEnviProps("Green", &blue, false), 0);
    EXPECT_EQ(folder.Take("Games/EnviProps.DAT"), blueBytes);

    // A shortcut's item takes its record's environment; one without has cabinet 1.
    EXPECT_EQ(page.Find("BLUE")->m_nWidth, 640);
    EXPECT_EQ(page.Find("Red")->m_nCabinet, 0);
    CShortcutPage fresh("Games", Root());
    fresh.Scan();
    EXPECT_EQ(fresh.Find("Red")->m_nCabinet, 1);
    EXPECT_EQ(fresh.Find("Blue")->m_nColourDepth, 8);
}

TEST_F(ShortcutPages, ReadRecordsAreInUseOnlyWhileTheirShortcutIsThere) {
    Folder("Games");
    Link("Games/Red.lnk", "/opt/red/red");
    Link("Games/Gone.lnk", "/opt/gone");
    folder.Put("Games/EnviProps.DAT", Block("Red", "", 16, 800, 600, "", 0, 1, "") +
                                          Block("Stale", "", 16, 800, 600, "", 0, 1, ""));
    CShortcutPage page("Games", Root());
    ASSERT_EQ(page.Records().size(), 2u);
    EXPECT_EQ(page.Records()[0].InUse(), 0);
    page.Scan();
    page.DeleteShortcut("gone");
    EXPECT_FALSE(fs::exists(folder.Path("Games/Gone.lnk")));
    EXPECT_EQ(folder.Take("Games/EnviProps.DAT"),
              Block("Red", "", 16, 800, 600, "", 0, 1, "") +
                  Block("Stale", "", 16, 800, 600, "", 0, 0, ""));
}

TEST_F(ShortcutPages, ADamagedEnviPropsIsReportedAndDeleted) {
    const struct {
        std::size_t length;
        bool damaged;
    } cases[] = {{0, false}, {1056, false}, {1000, true}, {2113, true}, {1, true}};
    for (const auto& c : cases) {
        driver.Clear();
        Folder("Games");
        folder.Put("Games/EnviProps.DAT", std::string(c.length, '\0'));
        if (c.damaged) driver.AnswerMessageBox(IDOK);
        CShortcutPage page("Games", Root());
        if (c.damaged) {
            ASSERT_EQ(driver.MessageBoxes().size(), 1u) << c.length;
            EXPECT_EQ(driver.MessageBoxes()[0].text, "快捷方式环境参数文件损坏！");
            EXPECT_EQ(driver.MessageBoxes()[0].caption, "文件损坏");
            EXPECT_EQ(driver.MessageBoxes()[0].icon, ui::IconOfStyle(MB_ICONERROR));
            EXPECT_FALSE(fs::exists(folder.Path("Games/EnviProps.DAT")));
            EXPECT_TRUE(page.Records().empty());
        } else {
            EXPECT_TRUE(driver.MessageBoxes().empty()) << c.length;
            EXPECT_EQ(page.Records().size(), c.length / 1056);
        }
    }
}

TEST_F(ShortcutPages, InternetIsTheFirstTabWhereverItsFolderSorts) {
    for (const char* name : {"Alpha", "Zeta", "Internet", "Beta.old"}) Folder(name);
    // A link in the program folder is no page.
    fs::create_directory_symlink(folder.Path("Alpha"), folder.Path("Linked"));
    folder.Put("nestiva.cfg", "");
    CTabCtrl tabs;
    CShortcutBook book(Root(), &tabs);
    book.LoadAll();
    EXPECT_EQ(TabTexts(tabs), (std::vector<std::string>{"Internet", "Alpha", "Beta", "Zeta"}));
    ASSERT_EQ(book.Entries().size(), 4u);
    EXPECT_EQ(book.Entries()[0].page->Name(), "Internet");
    // Exact names only.
    EXPECT_EQ(book.FindPage("internet"), nullptr);
    EXPECT_NE(book.FindPage("Beta"), nullptr);
}

TEST_F(ShortcutPages, ADottedFolderKeepsItsFilesUnderItsShorterName) {
    Folder("Games.v2");
    Link("Games.v2/Red.lnk", "/opt/red/red");
    folder.Put("Games.v2/EnviProps.DAT", Block("Red", "", 8, 640, 480, "", 0, 1, ""));
    CTabCtrl tabs;
    CShortcutBook book(Root(), &tabs);
    book.LoadAll();
    CShortcutBook::Entry* entry = book.FindPage("Games");
    ASSERT_NE(entry, nullptr);
    CShortcutPage& page = *entry->page;
    EXPECT_EQ(page.Folder(), "Games.v2");
    ASSERT_EQ(page.Records().size(), 1u);
    CListCtrl list;
    book.ShowPage("Games", &list);
    ASSERT_EQ(list.GetItemCount(), 1);
    EXPECT_EQ(list.GetItemText(0, 0), "Red");
    EXPECT_EQ(page.Find("Red")->m_nWidth, 640);

    page.SetEnviProps("Red", nullptr, false);
    EXPECT_EQ(folder.Take("Games.v2/EnviProps.DAT"), "");
    EXPECT_FALSE(fs::exists(folder.Path("Games")));

    tabs.SetCurSel(0);
    book.SetPageProps("Games", "Play", "");
    EXPECT_TRUE(fs::exists(folder.Path("Play/Red.lnk")));
    EXPECT_FALSE(fs::exists(folder.Path("Games.v2")));
    EXPECT_EQ(TabTexts(tabs), (std::vector<std::string>{"Play"}));
    book.DeletePage("Play", &list);
    EXPECT_FALSE(fs::exists(folder.Path("Play")));
    EXPECT_TRUE(book.Entries().empty());
}

TEST_F(ShortcutPages, AProgramAddedTwiceIsRefusedBecauseItsLinkExists) {
    Folder("Games");
    Folder("src");
    folder.Put("src/red.exe", "program");
    folder.Put("src/start.bat", "@echo off");
    folder.Put("src/game.desktop",
               "[Desktop Entry]\nType=Application\nName=Game\nExec=/usr/games/game --full\n");
    folder.Put("src/notes.txt", "");
    CShortcutPage page("Games", Root());
    CListCtrl list;
    page.BindList(&list);
    page.Scan();
    EXPECT_EQ(page.AddShortcut(folder.Path("src/red.exe"), "Red"), 1);
    EXPECT_EQ(page.AddShortcut(folder.Path("src/red.exe"), "red"), 0);
    // A page built again finds no item of that name yet, but the link is there.
    CShortcutPage again("Games", Root());
    EXPECT_EQ(again.AddShortcut(folder.Path("src/red.exe"), "Red"), 0);

    shell::ShellLink link;
    ASSERT_TRUE(link.Load(folder.Path("Games/Red.lnk")));
    EXPECT_EQ(link.GetPath(), folder.Path("src/red.exe"));
    EXPECT_EQ(link.GetWorkingDirectory(), folder.Path("src"));
    EXPECT_EQ(link.GetDescription(), "Red");

    EXPECT_EQ(page.AddShortcut(folder.Path("src/start.bat"), "Start"), 1);
    EXPECT_EQ(folder.Take("Games/Start.bat"), "@echo off");
    EXPECT_EQ(page.AddShortcut(folder.Path("src/game.desktop"), "game"), 1);
    ASSERT_TRUE(link.Load(folder.Path("Games/game.lnk")));
    EXPECT_EQ(link.GetArguments(), (std::vector<std::string>{"--full"}));
    EXPECT_EQ(page.AddShortcut(folder.Path("src/notes.txt"), "notes"), 0);
    EXPECT_EQ(Names(page), (std::vector<std::string>{"game", "Red", "Start"}));
    EXPECT_EQ(list.GetItemCount(), 3);
}

TEST_F(ShortcutPages, ALinkAndAProgramOfOneNameGiveOneIconAndABrokenLinkNone) {
    Folder("Games");
    Link("Games/Red.lnk", "/opt/red/red");
    folder.Put("Games/Red.exe", "program");
    folder.Put("Games/Broken.lnk", "not a desktop entry");
    folder.Put("Games/Site.URL", "[InternetShortcut]\r\nURL=http://127.0.0.1/\r\n");
    folder.Put("Games/readme.txt", "");
    CShortcutPage page("Games", Root());
    page.Scan();
    EXPECT_EQ(Names(page), (std::vector<std::string>{"Red", "Site"}));
    // Listed in name order: the program file comes first.
    EXPECT_EQ(page.Find("Red")->m_strPath, folder.Path("Games/Red.exe"));
}

TEST_F(ShortcutPages, RenamesKeepThePagesFilesAndFollowNoLink) {
    for (const char* name : {"Games", "Tools", "outside"}) Folder(name);
    Link("Games/Red.lnk", "/opt/red/red");
    Link("Tools/Calc.lnk", "/opt/calc");
    folder.Put("outside/keep.txt", "kept");
    fs::create_directory_symlink(folder.Path("outside"), folder.Path("Tools/Outside"));
    CTabCtrl tabs;
    CShortcutBook book(Root(), &tabs);
    book.LoadAll();

    // Only the case differs; the dialog names the page's own icon, which moves with it.
    folder.Put("Games/PageIcon.ico", "icon");
    tabs.SetCurSel(0);
    book.SetPageProps("Games", "GAMES", folder.Path("Games/PageIcon.ico"));
    EXPECT_TRUE(fs::exists(folder.Path("GAMES/Red.lnk")));
    EXPECT_EQ(folder.Take("GAMES/PageIcon.ico"), "icon");
    EXPECT_FALSE(fs::exists(folder.Path("Games")));
    // Differs only in case from another folder.
    tabs.SetCurSel(1);
    book.SetPageProps("Tools", "games", "");
    EXPECT_TRUE(fs::exists(folder.Path("games/Calc.lnk")));
    EXPECT_TRUE(fs::exists(folder.Path("GAMES/Red.lnk")));
    EXPECT_TRUE(fs::is_symlink(folder.Path("games/Outside")));
    // A name whose folder exists makes no folder: the page keeps its own.
    book.SetPageProps("games", "GAMES", "");
    CShortcutPage& page = *book.Entries()[1].page;
    EXPECT_EQ(page.Name(), "GAMES");
    EXPECT_EQ(page.Folder(), "games");
    EXPECT_TRUE(fs::exists(folder.Path("games/Calc.lnk")));
    // A name that is no single folder renames nothing.
    tabs.SetCurSel(0);
    book.SetPageProps("GAMES", "../escape", "");
    EXPECT_FALSE(fs::exists(folder.Path("../escape")));
    EXPECT_EQ(book.AddPage("..", "", nullptr), nullptr);
    EXPECT_EQ(book.AddPage("a/b", "", nullptr), nullptr);

    // Deleting a page removes a link in it, never what it names.
    CListCtrl list;
    tabs.SetCurSel(1);
    book.DeletePage("GAMES", &list);
    EXPECT_FALSE(fs::exists(folder.Path("games")));
    EXPECT_EQ(folder.Take("outside/keep.txt"), "kept");
}

class ShortcutLaunch : public ShortcutPages {
protected:
    void SetUp() override {
        shell::SetShell(shell_);
        utility.SetProgramFolder(Root());
        utility.m_nClientState = CSysUtility::kNormalUse;
        utility.m_nScreenProp = 0;
        utility.m_SavedScreen[3] = 60;
        Folder("Games");
        Link("Games/Red.lnk", "/opt/red/red", {"-w", "a b"}, "/opt/red");
        folder.Put("Games/Start.bat", "@echo off");
        page = std::make_unique<CShortcutPage>("Games", Root());
        page->Scan();
    }
    void TearDown() override { shell::SetShell(nullptr); }

    std::vector<std::string> Launches() const {
        std::vector<std::string> launches;
        for (const std::string& request : pc->Requests())
            if (request.rfind("Launch", 0) == 0 || request.rfind("SetMode", 0) == 0)
                launches.push_back(request);
        return launches;
    }

    pcsystem::ScopedRecordingSystem pc;  // 1024 x 768, 32 bits, 60 Hz
    std::shared_ptr<shell::RecordingShell> shell_ = std::make_shared<shell::RecordingShell>();
    CSysUtility utility;
    std::unique_ptr<CShortcutPage> page;
};

TEST_F(ShortcutLaunch, TheLinksTargetStartsAsTheCustomerAfterItsCompanion) {
    EnviPropsRecord record = Record("Red", "/opt/cn/cn", 32, 1024, 768, "", 0);
    page->SetEnviProps("Red", &record, false);
    page->Find("Red")->Launch(utility, 32, 1024, 768, nullptr);
    EXPECT_EQ(Launches(), (std::vector<std::string>{"Launch /opt/cn/cn | /opt/cn",
                                                    "Launch /opt/red/red -w a b | /opt/red"}));
    // Only links are started.
    page->Find("Start")->Launch(utility, 32, 1024, 768, nullptr);
    EXPECT_EQ(Launches().size(), 2u);
    EXPECT_TRUE(shell_->Requests().empty());
}

TEST_F(ShortcutLaunch, NothingStartsWhileLocked) {
    utility.m_nScreenProp = 1;
    utility.m_nClientState = CSysUtility::kLocked;
    EnviPropsRecord record = Record("Red", "/opt/cn/cn", 16, 800, 600, "/cd/red.vcd", 3);
    page->SetEnviProps("Red", &record, false);
    page->Find("Red")->Launch(utility, 32, 1024, 768, nullptr);
    EXPECT_TRUE(pc->Requests().empty());
    EXPECT_TRUE(shell_->Requests().empty());
    EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(ShortcutLaunch, AVirtualCdStartsTheOutsideToolInsteadOfTheTarget) {
    EnviPropsRecord record = Record("Red", "", 0, 0, 0, "/cd/red 1.vcd", 3);
    page->SetEnviProps("Red", &record, false);
    page->Find("Red")->Launch(utility, 32, 1024, 768, nullptr);
    EXPECT_TRUE(Launches().empty());
    ASSERT_EQ(shell_->Requests().size(), 1u);
    const shell::ShellRequest request = shell_->Requests()[0];
    EXPECT_EQ(request.operation, "open");
    EXPECT_EQ(request.file, "vdrive.exe");
    EXPECT_EQ(request.parameters, "3: /cd/red 1.vcd /i @/opt/red/red");
    EXPECT_EQ(request.folder, Root());
}

TEST_F(ShortcutLaunch, TheDisplayChangesOnlyWhenSwitchedOnAndDifferent) {
    const struct {
        int screenProp;
        int depth, width, height;  // the shortcut's environment
        int defaults[3];
        const char* mode;  // the change asked for, or none
    } cases[] = {
        {0, 16, 800, 600, {32, 1024, 768}, nullptr},
        {1, 32, 1024, 768, {16, 800, 600}, nullptr},
        {1, 0, 0, 0, {32, 800, 600}, "SetMode 800x600@60"},
        // A mode the display does not offer: the program starts without the box.
        {1, 16, 640, 480, {32, 1024, 768}, nullptr},
    };
    for (const auto& c : cases) {
        pcsystem::ScopedRecordingSystem fresh;
        driver.Clear();
        utility.m_nScreenProp = c.screenProp;
        EnviPropsRecord record = Record("Red", "", c.depth, c.width, c.height, "", 0);
        page->SetEnviProps("Red", &record, false);
        if (c.mode != nullptr) driver.AnswerMessageBox(IDOK);
        page->Find("Red")->Launch(utility, c.defaults[0], c.defaults[1], c.defaults[2], nullptr);
        std::vector<std::string> expected;
        if (c.mode != nullptr) expected.push_back(c.mode);
        expected.push_back("Launch /opt/red/red -w a b | /opt/red");
        std::vector<std::string> seen;
        for (const std::string& request : fresh->Requests())
            if (request.rfind("Launch", 0) == 0 || request.rfind("SetMode", 0) == 0)
                seen.push_back(request);
        EXPECT_EQ(seen, expected) << c.screenProp << " " << c.width;
        ASSERT_EQ(driver.MessageBoxes().size(), c.mode != nullptr ? 1u : 0u);
        if (c.mode != nullptr) {
            EXPECT_EQ(driver.MessageBoxes()[0].text, "屏幕调整完成,按确定后执行程序!");
            EXPECT_EQ(driver.MessageBoxes()[0].caption, "屏幕调整");
        }
    }
}

}  // namespace

namespace {

// The mode change on a real X server: Xorg with the dummy driver (root; skipped otherwise).
TEST_F(ShortcutPages, TheModeChangesUnderXorgAndTheFrameCoversTheNewScreen) {
    system_testing::TestFolder xfolder;
    system_testing::XServer server(system_testing::XServer::Kind::XorgDummy, xfolder.Path());
    if (!server.Ok()) GTEST_SKIP() << server.Reason();
    ::setenv("DISPLAY", server.Display().c_str(), 1);
    // Only the customer's programs are recorded; the display is the X server's.
    auto customer = std::make_shared<pcsystem::RecordingSystem>();
    pcsystem::SetCustomerBackend(customer);

    CSysUtility utility;
    utility.SetProgramFolder(Root());
    utility.m_nClientState = CSysUtility::kNormalUse;
    utility.m_nScreenProp = 1;
    DEVMODE start{};
    ASSERT_TRUE(EnumDisplaySettings(nullptr, ENUM_REGISTRY_SETTINGS, &start));
    utility.m_SavedScreen[3] = static_cast<int>(start.dmDisplayFrequency);
    Folder("Games");
    Link("Games/Red.lnk", "/opt/red/red");
    CShortcutPage page("Games", Root());
    page.Scan();
    EnviPropsRecord record = Record("Red", "", 32, 800, 600, "", 0);
    page.SetEnviProps("Red", &record, false);
    CWnd frame(new QWidget);
    frame.ShowWindow(true);

    driver.AnswerMessageBox(IDOK);
    page.Find("Red")->Launch(utility, 32, 1024, 768, &frame);
    DEVMODE now{};
    ASSERT_TRUE(EnumDisplaySettings(nullptr, ENUM_CURRENT_SETTINGS, &now));
    EXPECT_EQ(now.dmPelsWidth, 800u);
    EXPECT_EQ(now.dmPelsHeight, 600u);
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "屏幕调整完成,按确定后执行程序!");
    EXPECT_EQ(driver.MessageBoxes()[0].caption, "屏幕调整");
    EXPECT_EQ(frame.Widget()->size(), QSize(805, 599));
    EXPECT_EQ(frame.Widget()->pos(), QPoint(-2, -2));

    // The same mode again: no change and no box.
    page.Find("Red")->Launch(utility, 32, 1024, 768, &frame);
    EXPECT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(customer->Requests(),
              (std::vector<std::string>{"Launch /opt/red/red | ", "Launch /opt/red/red | "}));

    ChangeDisplaySettingsEx(nullptr, &start, nullptr, CDS_UPDATEREGISTRY, nullptr);
    pcsystem::SetCustomerBackend(nullptr);
    ::unsetenv("DISPLAY");
}

}  // namespace

namespace {

TEST_F(ShortcutPages, AChangedIconGoesIntoTheLinkAndLeavesTheRecord) {
    Folder("Games");
    Link("Games/Red.lnk", "/opt/red/red");
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString(folder.Path("red.ico")), "ICO"));
    CShortcutPage page("Games", Root());
    CListCtrl list;
    page.BindList(&list);
    page.Scan();
    page.Fill();
    EnviPropsRecord record = Record("Red", "", 16, 800, 600, "", 0, folder.Path("red.ico"));
    ASSERT_EQ(page.SetEnviProps("Red", &record, true), 1);
    shell::ShellLink link;
    ASSERT_TRUE(link.Load(folder.Path("Games/Red.lnk")));
    EXPECT_EQ(link.GetIconLocation(), folder.Path("red.ico"));
    EXPECT_EQ(folder.Take("Games/EnviProps.DAT"), Block("Red", "", 16, 800, 600, "", 0, 1, ""));
    const QImage shown =
        page.Images().ExtractIcon(page.Find("Red")->m_nImage).pixmap(32, 32).toImage();
    EXPECT_EQ(shown.pixelColor(16, 16), QColor(Qt::red));
    // Built again, the item takes its icon from the link.
    CShortcutPage again("Games", Root());
    again.Scan();
    EXPECT_EQ(again.Images()
                  .ExtractIcon(again.Find("Red")->m_nImage)
                  .pixmap(32, 32)
                  .toImage()
                  .pixelColor(16, 16),
              QColor(Qt::red));
}

}  // namespace
