/*
 * Checks how a frame routes commands, keeps menu items up to date, and handles timers, window
 * lookup and messages. The fixture shows a real window with one menu command whose update handler
 * reads `allowed` and whose command handler counts in `runs`, so a test flips the flag, fires the
 * command by key, menu or message, and compares the count. The later tests use windows and dialogs
 * of their own, and pump the event loop by hand wherever delivery is deferred.
 */
#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QMainWindow>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "sample_dialog.h"
#include "ui/frame_wnd.h"
#include "ui_testing/ui_test.h"

namespace {

constexpr UINT ID_RSV_TO_CASH = 32822;
constexpr UINT ID_REFRESH = 32790;

class FrameTest : public ui_testing::UiTest {
protected:
    // Runs before each test on a fresh fixture, so handlers and counts never carry over. The wait
    // at the end matters because Qt matches window shortcuts only in the active window.
    void SetUp() override {
        QMenu* menu = frame.AddMenu("操作(&O)");
        rsvAction = frame.AddMenuCommand(menu, ID_RSV_TO_CASH, "预定转现金\tAlt+6");
        frame.AddAccelerator("Alt+6", ID_RSV_TO_CASH);
        frame.OnCommandId(ID_RSV_TO_CASH, [this] { ++runs; });
        // Reads `allowed` at each call, so a test changes the command's state without registering
        // again.
        frame.OnUpdateCommandId(ID_RSV_TO_CASH, [this](CCmdUI* ui) { ui->Enable(allowed); });
        frame.MainWindow()->resize(400, 300);
        frame.MainWindow()->show();
        frame.MainWindow()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.MainWindow()));
    }

    CFrameWnd frame;
    QAction* rsvAction = nullptr;
    bool allowed = false;
    int runs = 0;
};

TEST_F(FrameTest, ADisabledCommandIgnoresItsAccelerator) {
    QTest::keyClick(frame.MainWindow(), Qt::Key_6, Qt::AltModifier);
    EXPECT_EQ(runs, 0);
    // No explicit UpdateCommandUI call follows, so the second key press itself has to notice the
    // new state.
    allowed = true;
    QTest::keyClick(frame.MainWindow(), Qt::Key_6, Qt::AltModifier);
    EXPECT_EQ(runs, 1);
}

TEST_F(FrameTest, UpdateHandlersEnableAndCheckMenuItems) {
    frame.UpdateCommandUI();
    EXPECT_FALSE(rsvAction->isEnabled());
    allowed = true;
    // A second registration for the same id. The check mark expected below can come only from this
    // handler, as the one from SetUp never calls SetCheck.
    frame.OnUpdateCommandId(ID_RSV_TO_CASH, [this](CCmdUI* ui) {
        ui->Enable(allowed);
        ui->SetCheck(1);
    });
    QEventLoop idle;  // the frame updates when its loop falls idle
    QTimer::singleShot(50, &idle, &QEventLoop::quit);
    idle.exec();
    EXPECT_TRUE(rsvAction->isEnabled());
    EXPECT_TRUE(rsvAction->isChecked());
}

TEST_F(FrameTest, AMenuItemThatTheUpdateDisablesDoesNotRunEvenIfTriggered) {
    allowed = true;
    frame.UpdateCommandUI();
    allowed = false;  // the switch changed after the last idle update
    // The item is still enabled from the last update, so Qt does emit the trigger; the refusal
    // must come from asking the update handler again when the command runs. The WM_COMMAND message
    // then tries the same without going through the menu item.
    rsvAction->trigger();
    frame.SendMessage(WM_COMMAND, ID_RSV_TO_CASH, 0);
    EXPECT_EQ(runs, 0);
}

TEST_F(FrameTest, ACommandGoesToTheActiveViewFirst) {
    CWnd view(new QWidget);
    frame.SetCentralWidget(view.Widget());
    std::vector<std::string> order;
    frame.OnCommandId(ID_REFRESH, [&] { order.push_back("frame"); });
    frame.SetActiveView(&view);
    // The view has no handler yet, so the command falls through to the frame. Once the view has
    // one, the frame's no longer runs, which leaves one entry from each in `order`.
    EXPECT_TRUE(frame.ExecuteCommand(ID_REFRESH));
    view.OnCommandId(ID_REFRESH, [&] { order.push_back("view"); });
    EXPECT_TRUE(frame.ExecuteCommand(ID_REFRESH));
    EXPECT_EQ(order, (std::vector<std::string>{"frame", "view"}));
    // `view` is destroyed before the fixture's frame, so the frame lets go of both the view and
    // its widget first.
    frame.SetActiveView(nullptr);
    view.Widget()->setParent(nullptr);
}

TEST_F(FrameTest, ACommandWithoutAHandlerIsDisabled) {
    QMenu* menu = frame.AddMenu("帮助(&H)");
    QAction* orphan = frame.AddMenuCommand(menu, 32999, "无处理");
    frame.UpdateCommandUI();
    EXPECT_FALSE(orphan->isEnabled());
    EXPECT_FALSE(frame.ExecuteCommand(32999));
}

// The update follows each item's command as attached last, and forgets the items deleted.
TEST_F(FrameTest, AnItemAttachedAgainIsUpdatedByItsLastCommand) {
    QMenu* menu = frame.AddMenu("帮助(&H)");
    QAction* item = frame.AddMenuCommand(menu, 32999, "无处理");
    frame.AttachCommand(item, ID_RSV_TO_CASH);
    allowed = true;
    frame.UpdateCommandUI();
    EXPECT_TRUE(item->isEnabled());
    frame.AttachCommand(item, 32999);
    frame.UpdateCommandUI();
    EXPECT_FALSE(item->isEnabled()) << "32999 has no handler";
    // The next update must not touch the deleted item. `allowed` is still true, so the fixture's
    // own item stays enabled.
    delete item;
    frame.UpdateCommandUI();
    EXPECT_TRUE(rsvAction->isEnabled());
}

// A handler may give its command another handler while it runs; the next call finds that one.
TEST_F(FrameTest, AHandlerThatReplacesItselfRunsToItsEnd) {
    std::vector<std::string> calls;
    frame.OnCommandRange(ID_REFRESH, ID_REFRESH + 1, [&](UINT) {
        frame.OnCommandId(ID_REFRESH, [&] { calls.push_back("second"); });
        // Adds 64 handlers while this one is running, so storage that grows could move or free it.
        // The push afterwards still uses the running lambda's capture and would expose that.
        for (int i = 0; i < 64; ++i) frame.OnCommandId(ID_REFRESH + 100 + i, [] {});
        calls.push_back("first, to its end");
    });
    EXPECT_TRUE(frame.ExecuteCommand(ID_REFRESH));
    EXPECT_TRUE(frame.ExecuteCommand(ID_REFRESH));
    EXPECT_EQ(calls, (std::vector<std::string>{"first, to its end", "second"}));
    EXPECT_TRUE(frame.CommandHandled(ID_REFRESH + 1)) << "the range still holds";
}

TEST_F(FrameTest, ATimerSetDuringAModalDialogFiresWhileItIsOpen) {
    int ticks = 0;
    int ticksWhileOpen = 0;
    struct TimerWindow : CWnd {
        TimerWindow() : CWnd(new QWidget) {}
        std::function<void(UINT_PTR)> tick;
        void OnTimer(UINT_PTR id) override { tick(id); }
    } window;
    CSampleDlg dialog(&frame);
    // Set before the script starts the timer, because calling an empty std::function throws.
    window.tick = [&](UINT_PTR id) {
        EXPECT_EQ(id, 2u);
        ++ticks;
        if (dialog.IsOpen()) ++ticksWhileOpen;
    };
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        window.SetTimer(2, 20);
        EXPECT_TRUE(script.WaitUntil([&] { return ticks >= 3; }));
    });
    dialog.DoModal();
    EXPECT_GE(ticksWhileOpen, 3);
    // The tick lambda refers to `dialog`, which is destroyed before `window`, so the timer is
    // stopped first.
    window.KillTimer(2);
}

TEST_F(FrameTest, ATimerNeverHasTwoTicksPending) {
    int ticks = 0;
    struct TimerWindow : CWnd {
        TimerWindow() : CWnd(new QWidget) {}
        int* count = nullptr;
        void OnTimer(UINT_PTR) override { ++*count; }
    } window;
    window.count = &ticks;
    window.SetTimer(1, 10);
    // Sleeping 120 ms spans about twelve 10 ms periods, yet each round may add one tick only: the
    // count is 1 after the first round and 2 after the second.
    for (int round = 1; round <= 2; ++round) {
        QTest::qSleep(120);  // the thread is busy for many periods
        QCoreApplication::processEvents();
        EXPECT_EQ(ticks, round);
    }
    EXPECT_TRUE(window.KillTimer(1));
    EXPECT_FALSE(window.KillTimer(1));
    EXPECT_FALSE(window.HasTimer(1));
}

TEST_F(FrameTest, WindowsAreFoundByTitleOrClassIncludingTheProgramsOwnDialogs) {
    frame.SetWindowText("Corvala");
    frame.SetWindowClass("CorvalaFrame");
    EXPECT_EQ(CWnd::FindWindow("CorvalaFrame", ""), &frame);
    EXPECT_EQ(CWnd::FindWindow("", "Corvala"), &frame);
    EXPECT_EQ(CWnd::FindWindow("TFormAdmin", ""), nullptr);
    CSampleDlg dialog(&frame);
    CWnd* found = nullptr;
    // DoModal returns only once the dialog has closed, so the lookup runs inside the script and
    // `found` carries the result out.
    driver.OnNextDialog(
        [&](ui_testing::DialogScript&) { found = CWnd::FindWindow("", "会员设置"); });
    dialog.DoModal();
    EXPECT_EQ(found, &dialog);
    EXPECT_EQ(driver.Dialogs(), (std::vector<std::string>{"会员设置"}));
    EXPECT_EQ(CWnd::FindWindow("", "会员设置"), nullptr);  // closed
}

TEST_F(FrameTest, PostedMessagesArriveLaterAndSentOnesReturnTheirResult) {
    constexpr UINT WM_FILLTREE = WM_USER + 102;
    std::vector<WPARAM> seen;
    auto window = std::make_unique<CWnd>(new QWidget);
    window->OnMessage(WM_FILLTREE, [&](WPARAM w, LPARAM) -> LRESULT {
        seen.push_back(w);
        return static_cast<LRESULT>(w * 2);
    });
    // Posting 1 only queues it, while sending 21 runs the handler at once and returns 42. `seen`
    // therefore holds 21 first, and 1 joins when events are processed.
    EXPECT_TRUE(window->PostMessage(WM_FILLTREE, 1));
    EXPECT_EQ(window->SendMessage(WM_FILLTREE, 21), 42);
    EXPECT_EQ(seen, (std::vector<WPARAM>{21}));
    QCoreApplication::processEvents();
    EXPECT_EQ(seen, (std::vector<WPARAM>{21, 1}));
    // A message posted to a window that is gone is dropped with it.
    window->PostMessage(WM_FILLTREE, 3);
    window.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
