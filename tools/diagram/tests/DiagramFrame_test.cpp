// The layout map's frame as the operator uses it: the commands by mode, polls against a
// scripted server, the server's pushes, the save, the dialogs through their controls, and
// screenshots of the map and the add dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>

#include <filesystem>
#include <memory>

#include "CDiagramApp.h"
#include "CDiagramView.h"
#include "CMainFrame.h"
#include "DiagramConfig.h"
#include "DiagramDialogs.h"
#include "DiagramFixture.h"
#include "ScriptedMapServer.h"
#include "ServerQuery.h"
#include "common_net/NetCommands.h"
#include "common_net/NetPacket.h"
#include "common_testing/Loopback.h"
#include "profile/private_profile.h"
#include "ui/modal_driver.h"
#include "ui/screenshot.h"
#include "ui/status_bar.h"

namespace {

// Puts a real frame over the scratch folder, with the server and the map on two loopback
// addresses. SetUp only writes the configuration; a test calls Open itself, so it can start a
// scripted server or add settings before the frame exists.
class DiagramFrameTest : public DiagramTest {
protected:
    void SetUp() override {
        // The base comes first: Cfg() is built from the folder it creates.
        DiagramTest::SetUp();
        ui::SetProgramTitle(kDiagramTitle);
        serverAddress = process_testing::LoopbackAddress(56);
        mapAddress = process_testing::LoopbackAddress(57);
        WritePrivateProfileString("IPAddr", "IPAddr", serverAddress.c_str(), Cfg().c_str());
        WritePrivateProfileString("IPAddr", "LocalIPAddr", mapAddress.c_str(), Cfg().c_str());
    }
    void TearDown() override {
        // The frame goes before the folder it works in. The address is a global that outlives the
        // fixture, so it is emptied here to keep it out of the next test.
        frame.reset();
        g_strServerIPAddr.clear();
        DiagramTest::TearDown();
    }

    // Clients.dat with machines 01 to n, side by side, then the frame over the folder.
    void Open(int machines = 3) {
        std::vector<MachineLayoutRecord> records;
        // Each machine is 40 wide and they start 70 apart, which leaves gaps of 30: 01 at x = 10,
        // 02 at 80, 03 at 150. The "0" prefix gives two-digit numbers up to 9 machines.
        for (int i = 1; i <= machines; ++i)
            records.push_back(Machine("0" + std::to_string(i), 10 + (i - 1) * 70, 10));
        std::string error;
        ASSERT_TRUE(WriteClientsFile(Clients(), records, &error)) << error;
        frame = std::make_unique<CMainFrame>(folder);
        ASSERT_EQ(frame->OnCreate(), 0);
        frame->MainWindow()->resize(800, 600);
        frame->MainWindow()->show();
        QApplication::processEvents();
    }
    std::string Pane(int pane) { return frame->StatusBar()->GetPaneText(pane); }
    // The number must be on the layout, since Find returns null for one that is not.
    int StateOf(const std::string& number) { return frame->Layout().Find(number)->m_nState; }
    // Runs the event loop until the condition holds (at most 15 s).
    bool WaitFor(const std::function<bool()>& condition) {
        // The condition is tested before each turn and once more at the end, so it must be free of
        // side effects; one that already holds returns without running any events.
        for (int i = 0; i < 1500 && !condition(); ++i) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return condition();
    }
    static ScriptedMapServer::Machine M(const std::string& number, int state,
                                        const std::string& user = "", int flag = 0) {
        ScriptedMapServer::Machine machine;
        machine.record.MachineID = number;
        machine.record.UsedBy = user;
        machine.record.State = state;
        machine.flag = flag;
        return machine;
    }
    // The bytes of one whole push. The state is written in Intel order here, while QueryServer
    // reads a polled state in network order.
    static std::string Push(const std::string& number, int state,
                            std::uint32_t cmd = CmdMachineChanged) {
        NetPacket packet(cmd);
        MachineStateRec record;
        record.MachineID = number;
        record.State = state;
        record.Write(packet, MachineStateRec::StateOrder::Intel);
        return std::string(reinterpret_cast<const char*>(packet.Bytes()), NetPacket::kSize);
    }

    std::string serverAddress;
    std::string mapAddress;
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(DiagramFrameTest, CommandsAreEnabledByModeAndTheMenuKeysDoNothing) {
    Open();
    struct Row {
        UINT id;
        bool use, edit, preview;
    };
    // The flags are the expected result in use, edit and preview mode. Saving is off in all three
    // because nothing on the layout has been changed yet.
    const Row rows[] = {
        {ID_USE_MODE, false, true, true},
        {ID_EDIT_MODE, true, false, false},
        {ID_REFRESH, true, false, false},
        {ID_FIND, false, false, false},
        {ID_SERVER_ADDRESS, true, true, true},
        {ID_REFRESH_PERIOD, true, true, true},
        {ID_APP_EXIT, true, true, true},
        {ID_ADD_MACHINE, false, true, true},
        {ID_DELETE_MACHINE, false, true, true},
        {ID_BACKGROUND, false, true, true},
        {ID_PREVIEW_IN_USE, false, true, true},
        {ID_PREVIEW_IDLE, false, true, true},
        {ID_PREVIEW_IN_USE_CUT_OFF, false, true, true},
        {ID_PREVIEW_IDLE_CUT_OFF, false, true, true},
        {ID_BACK_TO_EDIT, false, false, true},
        {ID_SAVE_ALL, false, false, false},
    };
    for (const Row& row : rows) EXPECT_EQ(frame->IsCommandEnabled(row.id), row.use) << row.id;
    frame->Layout().EnterEditMode();
    for (const Row& row : rows) EXPECT_EQ(frame->IsCommandEnabled(row.id), row.edit) << row.id;
    frame->Layout().Preview(2);
    for (const Row& row : rows) EXPECT_EQ(frame->IsCommandEnabled(row.id), row.preview) << row.id;

    // Ctrl+R is only written in the menu: no poll, so no message of a missing server.
    frame->Layout().EnterUseMode();
    g_strServerIPAddr.clear();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_R, Qt::ControlModifier);
    QApplication::sendEvent(frame->View().Widget(), &key);
    QApplication::processEvents();
    EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(DiagramFrameTest, RefreshBringsEachMachinesStateAndSkipsAFlaggedIndex) {
    ScriptedMapServer server(serverAddress);
    // 77 is on the server but not on the map, and 02 carries the flag that makes the refresh pass
    // over its state.
    server.SetMachines({M("01", 1, "8001"), M("02", 3, "8002", 1), M("03", 2), M("77", 1)});
    Open();
    frame->ExecuteCommand(ID_REFRESH);
    EXPECT_EQ(StateOf("01"), 1);
    EXPECT_EQ(frame->Layout().Find("01")->m_strUser, "8001");
    EXPECT_EQ(StateOf("02"), 4);  // its flag was set: unchanged
    EXPECT_EQ(StateOf("03"), 2);
    // States 2 and 4 count as idle: 03 at 2 and 02 still at its starting 4 make two, while 01 is
    // in use.
    EXPECT_EQ(Pane(2), "空闲机器数量：2");
    // Four machines are asked for although the map shows three, so the loop follows the server's
    // count. The scripted server was up before Open, so five also shows that opening the frame
    // asked nothing.
    EXPECT_EQ(server.Connections(), 5);  // one for the count, one per machine
    EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(DiagramFrameTest, RefreshSaysWhatFailedAndTheTimerSaysNothing) {
    Open();
    // No server at the address yet.
    driver.AnswerMessageBox(IDOK);
    frame->ExecuteCommand(ID_REFRESH);
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "无法与服务器连接！");
    EXPECT_EQ(driver.MessageBoxes()[0].caption, "布局和上座状态图");

    ScriptedMapServer server(serverAddress);
    // An empty table is a successful query with nothing to ask for next, and has a message of its
    // own, apart from the one for a failed connection.
    server.SetMachines({}, 0);
    driver.AnswerMessageBox(IDOK);
    frame->ExecuteCommand(ID_REFRESH);
    EXPECT_EQ(driver.MessageBoxes().back().text, "服务版没有添加网络成员！");

    // The reply for index 1 never comes: 01 is refreshed, the rest keep their states.
    server.SetMachines({M("01", 1, "8001"), M("02", 1), M("03", 1)});
    server.SilentAt(1);
    ServerQueryRequest request;
    request.Index = 1;
    ServerQueryReply reply;
    // Asked directly first, to pin the result the refresh will meet: the connection and the send
    // succeed, no packet arrives within the receive limit, and the time-out code comes back
    // instead of -1.
    EXPECT_EQ(QueryServer(CmdGetMachineItem, request, reply), 10060);
    driver.AnswerMessageBox(IDOK);
    frame->ExecuteCommand(ID_REFRESH);
    EXPECT_EQ(driver.MessageBoxes().back().text, "部分机器没有刷新！");
    EXPECT_EQ(StateOf("01"), 1);
    EXPECT_EQ(StateOf("02"), 4);
    // The two idle ones are 02 and 03, both still at state 4.
    EXPECT_EQ(Pane(2), "空闲机器数量：2");
    // A command that is neither of the two is refused before any socket is created.
    EXPECT_EQ(QueryServer(99, request, reply), -1);

    // The timer's polls of a server that is gone fail silently.
    const std::size_t boxes = driver.MessageBoxes().size();
    // Zero lies within the period dialog's range of 0 to 60, and the frame still has a timer with
    // it.
    WritePrivateProfileString("RefreshCyc", "Time", "0", Cfg().c_str());
    frame.reset();
    g_strServerIPAddr.clear();
    Open();
    // Set after Open, because the configuration file still names the scripted server, which is
    // listening.
    g_strServerIPAddr = "127.0.0.1";  // nobody listens on its request port here
    ASSERT_TRUE(frame->HasTimer(kRefreshTimer));
    for (int i = 0; i < 20; ++i) QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(driver.MessageBoxes().size(), boxes);
}

TEST_F(DiagramFrameTest, PushedStatesRedrawAtOnceAndOnlyTheServersWholePushesCount) {
    Open();
    ASSERT_TRUE(frame->HasStateReceiver());
    // Gives a known start: 01 at state 2 and the others at 4 are all idle, so the pane says three.
    frame->Layout().UpdateMachine("01", M("01", 2).record);
    ASSERT_EQ(Pane(2), "空闲机器数量：3");

    SendDatagram(serverAddress, mapAddress, Push("01", 3));
    ASSERT_TRUE(WaitFor([&] { return StateOf("01") == 3; }));
    EXPECT_EQ(Pane(2), "空闲机器数量：2");
    // 01 covers x 10 to 49 and y 10 to 39, so (20, 20) lies inside it. State 3 has its colour in
    // slot 2.
    EXPECT_EQ(frame->View().Picture().pixelColor(20, 20), kStateColours[2]);

    // Cut short, too long, another command, another sender: nothing changes.
    SendDatagram(serverAddress, mapAddress, Push("01", 1).substr(0, 167));
    // One extra byte is enough to have a push dropped: the length must match exactly, not just
    // reach the packet's size.
    SendDatagram(serverAddress, mapAddress, Push("01", 1) + "x");
    SendDatagram(serverAddress, mapAddress, Push("01", 1, CmdGetMachineItem));
    SendDatagram(process_testing::LoopbackAddress(58), mapAddress, Push("01", 1));
    // A last good push shows that the ones before were read and dropped.
    SendDatagram(serverAddress, mapAddress, Push("02", 1));
    ASSERT_TRUE(WaitFor([&] { return StateOf("02") == 1; }));
    EXPECT_EQ(StateOf("01"), 3);

    // Without a server address a push from anyone is taken.
    g_strServerIPAddr.clear();
    SendDatagram(process_testing::LoopbackAddress(58), mapAddress, Push("03", 1));
    EXPECT_TRUE(WaitFor([&] { return StateOf("03") == 1; }));
}

TEST_F(DiagramFrameTest, ASaveThatFailsIsSaidAndTheLayoutStaysToBeSaved) {
    Open();
    frame->Layout().EnterEditMode();
    ASSERT_TRUE(frame->Layout().DeleteMachine("02"));
    std::filesystem::remove(Clients());
    // A folder in the file's place makes the save fail, since a file cannot be renamed over a
    // directory.
    std::filesystem::create_directory(Clients());
    driver.AnswerMessageBox(IDOK);
    frame->ExecuteCommand(ID_SAVE_ALL);
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "保存布局失败！");
    EXPECT_EQ(driver.MessageBoxes()[0].caption, "错误");
    EXPECT_TRUE(frame->IsCommandEnabled(ID_SAVE_ALL));

    // The folder is empty, so remove can delete it; the temporary file is written beside the
    // target, not inside it. With the name free again, the same command succeeds without another
    // edit.
    std::filesystem::remove(Clients());
    frame->ExecuteCommand(ID_SAVE_ALL);
    EXPECT_FALSE(frame->IsCommandEnabled(ID_SAVE_ALL));
    // Three machines less 02 leave two records: 2 × 548 = 1,096 bytes.
    EXPECT_EQ(ReadFile(Clients()).size(), 2 * 548u);
}

TEST_F(DiagramFrameTest, TheAddDialogStartsFromTheLastMachineAndNeedsAllFourBitmaps) {
    Open(0);
    frame->Layout().EnterEditMode();
    // The first machine: out-of-range X refused, a missing bitmap refused, then added.
    driver.AnswerMessageBox(IDOK);
    driver.AnswerMessageBox(IDOK);
    driver.AnswerChooser(bitmaps[2]);
    driver.OnNextDialog([&](ui_testing::DialogScript& s) {
        EXPECT_EQ(s.Dialog().GetWindowText(), "添加机器");
        EXPECT_EQ(s.Text(1005), "0");
        s.Type(1004, "A01");
        // One past the upper limit of 2000, so OK is refused and the dialog stays open with its
        // other fields kept.
        s.Retype(1005, "2001");
        s.Retype(1006, "40");
        s.Retype(1002, "60");
        s.Retype(1008, "50");
        s.Click(IDOK);
        EXPECT_TRUE(s.IsOpen());
        s.Retype(1005, "30");
        // The controls do not follow the state order: states 1 to 4 are in 1009, 1013, 1011 and
        // 1015. The comparison with the whole bitmap array below would catch two of them swapped.
        s.Type(1009, bitmaps[0]);
        s.Type(1013, bitmaps[1]);
        s.Type(1015, bitmaps[3]);
        s.Click(IDOK);  // the "in use, cut off" bitmap is still missing
        EXPECT_TRUE(s.IsOpen());
        s.Click(1012);  // its browse button
        EXPECT_EQ(s.Text(1011), bitmaps[2]);
        s.Click(IDOK);
    });
    frame->ExecuteCommand(ID_ADD_MACHINE);
    ASSERT_EQ(driver.MessageBoxes().size(), 2u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "请输入一个在 0 和 2000 之间的整数。");
    EXPECT_EQ(driver.MessageBoxes()[1].text, "您必须指定所有状态图！");
    ASSERT_EQ(driver.FileChoices().size(), 1u);
    EXPECT_EQ(driver.FileChoices()[0].filter, "位图文件(*.bmp)|*.bmp|");
    EXPECT_EQ(driver.FileChoices()[0].initialFolder, folder);
    EXPECT_TRUE(driver.FileChoices()[0].mustExist);
    const CMachinePicture* added = frame->Layout().Find("A01");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->m_nX, 30);
    EXPECT_EQ(added->m_strBitmapPaths, bitmaps);
    EXPECT_EQ(added->m_nEdge, kEdgeEtched);
    EXPECT_TRUE(frame->IsCommandEnabled(ID_SAVE_ALL));

    // The next one opens with that geometry and those bitmaps, and an empty number.
    driver.OnNextDialog([&](ui_testing::DialogScript& s) {
        EXPECT_EQ(s.Text(1004), "");
        EXPECT_EQ(s.Text(1005), "30");
        EXPECT_EQ(s.Text(1008), "50");
        EXPECT_EQ(s.Text(1011), bitmaps[2]);
        s.Type(1004, "A02");
        s.Click(IDOK);
    });
    frame->ExecuteCommand(ID_ADD_MACHINE);
    EXPECT_EQ(frame->Layout().MachineCount(), 2);
}

TEST_F(DiagramFrameTest, DeleteServerAddressBackgroundAndPeriodThroughTheirControls) {
    Open();
    frame->Layout().EnterEditMode();
    // Only the first deletion needs a box answer: 99 is not on the layout, while 02 is and goes
    // without a message.
    driver.AnswerMessageBox(IDOK);
    driver.OnNextDialog([](ui_testing::DialogScript& s) {
        s.Type(1004, "99");
        s.Click(IDOK);
    });
    frame->ExecuteCommand(ID_DELETE_MACHINE);
    EXPECT_EQ(driver.MessageBoxes().back().text, "没有该客户机！");
    driver.OnNextDialog([](ui_testing::DialogScript& s) {
        s.Type(1004, "02");
        s.Click(IDOK);
    });
    frame->ExecuteCommand(ID_DELETE_MACHINE);
    EXPECT_EQ(frame->Layout().Find("02"), nullptr);

    driver.OnNextDialog([&](ui_testing::DialogScript& s) {
        EXPECT_EQ(s.Text(1012), serverAddress);
        s.Retype(1012, "127.0.0.9");
        s.Click(IDOK);
    });
    frame->ExecuteCommand(ID_SERVER_ADDRESS);
    // The new address has to reach both the global, which the next query uses, and the file, which
    // the next start reads.
    EXPECT_EQ(g_strServerIPAddr, "127.0.0.9");
    EXPECT_EQ(diagram_cfg::ReadServerAddress(Cfg()), "127.0.0.9");

    driver.AnswerMessageBox(IDOK);
    driver.OnNextDialog([&](ui_testing::DialogScript& s) {
        EXPECT_EQ(s.Text(1000), "");  // opened empty, not with the plan's own
        EXPECT_EQ(s.Text(1002), "0");
        s.Type(1000, background);
        s.Retype(1002, "2001");
        s.Click(IDOK);
        EXPECT_TRUE(s.IsOpen());
        s.Retype(1002, "640");
        s.Retype(1004, "480");
        s.Click(IDOK);
    });
    frame->ExecuteCommand(ID_BACKGROUND);
    EXPECT_EQ(frame->Layout().BackgroundWidth(), 640);
    EXPECT_EQ(frame->Layout().BackgroundPath(), background);
    // The last pixel of a 640 × 480 area, so the plan is drawn right into its far corner.
    EXPECT_EQ(frame->View().Picture().pixelColor(639, 479), kBackgroundColour);

    driver.AnswerMessageBox(IDOK);
    driver.OnNextDialog([](ui_testing::DialogScript& s) {
        // This test writes no period to the file, so 2 is the default.
        EXPECT_EQ(s.Text(1013), "2");
        s.Retype(1013, "61");
        s.Click(IDOK);
        EXPECT_TRUE(s.IsOpen());
        s.Retype(1013, "5");
        s.Click(IDOK);
    });
    frame->ExecuteCommand(ID_REFRESH_PERIOD);
    EXPECT_EQ(driver.MessageBoxes().back().text, "请输入一个在 0 和 60 之间的整数。");
    EXPECT_EQ(frame->RefreshPeriod(), 5);
    EXPECT_TRUE(frame->HasTimer(kRefreshTimer));
    // 5 minutes × 60 × 1,000 = 300,000 ms.
    EXPECT_EQ(frame->RefreshTimerMs(), 300000u);
    EXPECT_EQ(diagram_cfg::ReadRefreshMinutes(Cfg()), 5);
}

TEST_F(DiagramFrameTest, ScreenshotsOfTheMapInUseAndOfTheAddDialog) {
    // Written before Open, so that the frame finds the plan when it starts.
    diagram_cfg::WriteBackground(Cfg(), {background, 800, 600});
    Open(4);
    // Machine 01 gets state 1, 02 state 2 and so on, so the picture shows all four state bitmaps
    // at once.
    for (int state = 1; state <= 4; ++state)
        frame->Layout().UpdateMachine(
            "0" + std::to_string(state),
            M("0" + std::to_string(state), state, "800" + std::to_string(state)).record);
    frame->Layout().HitTest({20, 20});
    EXPECT_TRUE(ui::SaveWindowPng(frame->MainWindow(), OutputFolder() + "/diagram_map.png"));
    frame->Layout().EnterEditMode();
    driver.OnNextDialog([&](ui_testing::DialogScript& s) {
        s.Type(1004, "05");
        EXPECT_TRUE(
            ui::SaveWindowPng(s.Dialog().Widget(), OutputFolder() + "/diagram_add_machine.png"));
        // Cancelled once the picture is taken, so 05 is not added.
        s.Click(IDCANCEL);
    });
    frame->ExecuteCommand(ID_ADD_MACHINE);
}

}  // namespace
