#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

#include "sample_dialog.h"
#include "ui/data_exchange.h"
#include "ui/spin_button_ctrl.h"
#include "ui_testing/ui_test.h"

namespace {

constexpr int IDC_NOTE = 1010;

// The sample dialog with a note and change handlers that count their runs; the minutes handler
// writes a negative entry back as 0, as a cash field's clamp does.
class WatchedDlg : public CSampleDlg {
public:
    WatchedDlg() {
        ui::SetControlId(new QPlainTextEdit(Dialog()), IDC_NOTE);
        OnControlNotify(EN_CHANGE, IDC_MINUTES, [this] {
            ++runs["minutes"];
            if (GetDlgItemText(IDC_MINUTES).rfind('-', 0) == 0) SetDlgItemText(IDC_MINUTES, "0");
        });
        OnControlNotify(CBN_SELCHANGE, IDC_USER_TYPE, [this] { ++runs["type"]; });
        OnControlNotify(EN_CHANGE, IDC_NOTE, [this] { ++runs["note"]; });
        OnControlNotify(BN_CLICKED, IDC_PAY_STORED, [this] { ++runs["stored"]; });
    }
    std::map<std::string, int> runs;

protected:
    BOOL OnInitDialog() override {
        CSampleDlg::OnInitDialog();
        SetDlgItemText(IDC_NOTE, "备注");
        return TRUE;
    }
};

TEST(ChangeNotifications, RunForTheOperatorsEditsOnlyAndNeverForWhatTheProgramWrites) {
    ui_testing::ScriptedModalDriver driver;
    WatchedDlg dialog;
    dialog.m_strNumber = "8";
    driver.AnswerMessageBox(IDYES);
    std::map<std::string, int> afterInit;
    std::string clamped;
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        afterInit = dialog.runs;  // the data exchange filled every control
        script.Retype(IDC_MINUTES, "-");
        clamped = script.Text(IDC_MINUTES);
        script.Type(IDC_MINUTES, "7");
        dialog.Spin()->SetPos(12);  // the program's: no run
        script.PressKey(IDC_MINUTES, Qt::Key_Up);
        script.SelectIndex(IDC_USER_TYPE, 2);
        dialog.SetDlgItemText(IDC_NOTE, "新备注");
        script.Type(IDC_NOTE, "!");
        script.Click(IDC_PAY_STORED);
        script.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(afterInit.empty());
    EXPECT_EQ(clamped, "0");  // written back once, without running again
    EXPECT_EQ(dialog.runs, (std::map<std::string, int>{
                               {"minutes", 3}, {"type", 1}, {"note", 1}, {"stored", 1}}));
    EXPECT_EQ(dialog.m_nMinutes, 13);
    EXPECT_EQ(dialog.m_nUserType, 2);
}

}  // namespace

namespace {

constexpr UINT WM_SHOWPAGE = WM_USER + 4097;

// A dialog that waits for a photo with a timer and posts itself a message, as the desk's do.
class WaitingDlg : public CDialog {
public:
    int ticks = 0;
    int posted = 0;
    int destroyed = 0;
    int ticksWhenDestroyed = -1;

    WaitingDlg() {
        OnMessage(WM_SHOWPAGE, [this](WPARAM, LPARAM) -> LRESULT {
            ++posted;
            return 0;
        });
    }

protected:
    BOOL OnInitDialog() override {
        SetTimer(1, 10);
        return TRUE;
    }
    void OnTimer(UINT_PTR) override { ++ticks; }
    void OnDestroy() override {
        ++destroyed;
        ticksWhenDestroyed = ticks;
        PostMessage(WM_SHOWPAGE);  // too late: the window is going
    }
};

TEST(DialogEnd, TimersAndPostedMessagesEndWithTheRunAndTheNextRunStartsAfresh) {
    ui_testing::ScriptedModalDriver driver;
    WaitingDlg dialog;
    for (int run = 1; run <= 2; ++run) {
        driver.OnNextDialog([&](ui_testing::DialogScript& script) {
            EXPECT_TRUE(script.WaitUntil([&] { return dialog.ticks >= 2 * dialog.destroyed + 2; }));
            dialog.PostMessage(WM_SHOWPAGE);
            dialog.EndDialog(IDCANCEL);  // the message is still queued
        });
        dialog.DoModal();
        EXPECT_EQ(dialog.destroyed, run);
        EXPECT_EQ(dialog.ticksWhenDestroyed, dialog.ticks);
        const int ticks = dialog.ticks;
        QTest::qWait(60);
        EXPECT_EQ(dialog.ticks, ticks);  // no tick after the end
        EXPECT_EQ(dialog.posted, 0);
        EXPECT_FALSE(dialog.HasTimer(1));
    }
}

}  // namespace

namespace {

// A lock bar: the close box does nothing until the program itself closes it.
class LockBarDlg : public CDialog {
public:
    bool closing = false;
    int closeRequests = 0;

    LockBarDlg() {
        OnMessage(WM_CLOSE, [this](WPARAM, LPARAM) -> LRESULT {
            ++closeRequests;
            if (closing) EndDialog(IDCANCEL);
            return 0;
        });
    }
};

TEST(DialogClose, TheCloseBoxIsWmCloseForADialogThatHandlesItAndCancelForOthers) {
    ui_testing::ScriptedModalDriver driver;
    LockBarDlg bar;
    bool openAfterCloseBox = false;
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        bar.Dialog()->close();  // as the window manager's close
        openAfterCloseBox = script.IsOpen();
        bar.closing = true;
        bar.PostMessage(WM_CLOSE);
        EXPECT_TRUE(script.WaitUntil([&] { return !script.IsOpen(); }));
    });
    EXPECT_EQ(bar.DoModal(), IDCANCEL);
    EXPECT_TRUE(openAfterCloseBox);
    EXPECT_EQ(bar.closeRequests, 2);
    CSampleDlg plain;
    bool plainOpen = true;
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        plain.Dialog()->close();
        plainOpen = script.IsOpen();
    });
    EXPECT_EQ(plain.DoModal(), IDCANCEL);
    EXPECT_FALSE(plainOpen);
}

}  // namespace
