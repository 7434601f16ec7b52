// The hand-over, the duty name dialog and the reminder, driven through their controls on a
// loaded program folder with a recording shell.
#include "DutyDialogs.h"

#include <gtest/gtest.h>
#include <QDialog>

#include <filesystem>
#include <map>

#include "DeskFixture.h"
#include "YarrickPtr.h"
#include "common_controls/ColorStatic.h"
#include "profile/private_profile.h"
#include "shell/recording_shell.h"
#include "ui/combo_box.h"
#include "ui/screenshot.h"

namespace {

namespace fs = std::filesystem;

// Keeps the last text of each pane, so a test sees the final state and not the steps to it. The
// duty's name goes to pane 2 and its principal to pane 3.
class RecordingPanes : public DutyPanes {
public:
    void SetPaneText(int pane, const std::string& text) override { panes[pane] = text; }
    std::map<int, std::string> panes;
};

class DutyDialogs : public DeskFixture {
protected:
    void SetUp() override {
        DeskFixture::SetUp();
        const std::string cfg = context.GetCfgPath();
        WritePrivateProfileString("Duty", "Count", "3", cfg.c_str());
        WritePrivateProfileString("Duty", "Duty0", "早班", cfg.c_str());
        // A blank entry in the middle of the list. The dialogs leave it out, which moves 晚班 up to
        // index 1 in the combo box.
        WritePrivateProfileString("Duty", "Duty1", "", cfg.c_str());
        WritePrivateProfileString("Duty", "Duty2", "晚班", cfg.c_str());
        WritePrivateProfileString("Principal", "Count", "2", cfg.c_str());
        WritePrivateProfileString("Principal", "Principal0", "李四", cfg.c_str());
        WritePrivateProfileString("Principal", "Principal1", "王五", cfg.c_str());
        // The names go onto the loaded duty object and, below, into its row in the Business
        // database, because the tests check both. The principal 张三 is deliberately not in the list
        // above, so the preselected 李四 differs from him and raises no question.
        context.CurDuty.PutDutyName("早班");
        context.CurDuty.PutPrincipal("张三");
        CreateForCall<Ibus_ExchangeDutyBPtr>(CLSID_bus_ExchangeDutyB)
            .UpdateDutyName("早班", context.ConnBusiness.get());
        CreateForCall<Ibus_ExchangeDutyBPtr>(CLSID_bus_ExchangeDutyB)
            .UpdatePrincipal("张三", context.ConnBusiness.get());
    }
    // Sets the edit text without picking a list item, so a test can enter names that are not in
    // the list, or none.
    static void SetComboText(ui_testing::DialogScript& script, int id, const std::string& text) {
        static_cast<CComboBox*>(script.Control(id))->setEditText(QString::fromStdString(text));
    }
    CColorStatic* Label(ui_testing::DialogScript& script, int id) {
        return static_cast<CColorStatic*>(script.Control(id));
    }

    // Must come before the ScopedShell, which is built from it. Programs and documents the dialogs
    // would start end up as requests in this recorder.
    std::shared_ptr<shell::RecordingShell> recorder = std::make_shared<shell::RecordingShell>();
    shell::ScopedShell shell{recorder};
    RecordingPanes panes;
};

TEST_F(DutyDialogs, TheHandOverShowsTheShiftAndHandsOverWithEveryStep) {
    // Read before the hand-over, which moves CurDuty on to the next duty; the closed row and the
    // data file's name are looked up by this id.
    const LONG closing = context.CurDuty.GetDutyID();
    // Income of the closing duty in 1/10,000 yuan: 30.00 due and 25.00 received.
    Execute("Business.mdb",
            "INSERT INTO BusTab_CashIncome(PubTitle, Tm, DutyDate, DutyID, IncomeType, UserID, "
            "UserType, ResultMoney, FactMoney) VALUES('x', 46095.3, 46095, " +
                std::to_string(closing) + ", 1, '001', '普通用户', 300000, 250000)");
    // The 20.00 this user paid in advance is still in the till, so the cash to keep is 25.00 +
    // 20.00 = 45.00.
    OpenNormal("001", MinutesAgo(30), 20);
    folder.Put("PayData.dat", "journal");
    std::map<int, std::string> shown;
    std::string entryAtOpen, entryAfterEdit;
    COLORREF stepColour = 0, noteColour = 0, keepColour = 0;
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        // Taken before any edit, so these are the values the dialog works out by itself on
        // opening.
        for (int id :
             {IDC_PREV_CASH, IDC_PREV_ADV_CASH, IDC_CASH_DUE, IDC_CASH_RECEIVED, IDC_CUR_ADV_CASH,
              IDC_CASH_TO_KEEP, IDC_FACT_CASH, IDC_CASH_TO_NEXT, IDC_DUTY_NAME, IDC_DUTY_PRINCIPAL})
            shown[id] = script.Text(id);
        stepColour = Label(script, IDC_STEP_INIT)->GetTextColor();
        noteColour = Label(script, IDC_DUTY_NOTE)->GetTextColor();
        keepColour = Label(script, IDC_CASH_TO_KEEP)->GetTextColor();
        entryAtOpen = script.Text(IDC_ENTRY_CASH);
        // The entry amount follows each edit at once: 45 counted less 10 left for the next duty is
        // 35.00.
        script.Retype(IDC_CASH_TO_NEXT, "10");
        entryAfterEdit = script.Text(IDC_ENTRY_CASH);
        // The next duty starts out with the current name, which would raise the same-name
        // question. This test queues no answers, so the name has to differ.
        SetComboText(script, IDC_DUTY_NAME, "晚班");
        script.Click(IDC_DUTY_EXECUTE);
        ui::SaveWindowPng(script.Dialog().Dialog(),
                          std::string(NESTIVA_BUILD_DIR) + "/server/tests/exchange-duty.png");
    });
    CExchangeDutyDlg dialog(context, panes);
    EXPECT_EQ(dialog.DoModal(), IDOK);

    EXPECT_EQ(shown[IDC_PREV_CASH], "￥0.00");
    EXPECT_EQ(shown[IDC_CASH_DUE], "￥30.00");
    EXPECT_EQ(shown[IDC_CASH_RECEIVED], "￥25.00");
    EXPECT_EQ(shown[IDC_CUR_ADV_CASH], "￥20.00");
    EXPECT_EQ(shown[IDC_CASH_TO_KEEP], "￥45.00");
    EXPECT_EQ(shown[IDC_FACT_CASH], "45");
    EXPECT_EQ(shown[IDC_DUTY_NAME], "早班");
    EXPECT_EQ(shown[IDC_DUTY_PRINCIPAL], "李四");
    EXPECT_EQ(stepColour, RGB(120, 120, 120));
    EXPECT_EQ(noteColour, RGB(0, 0, 155));
    EXPECT_EQ(keepColour, RGB(225, 40, 40));
    EXPECT_EQ(entryAtOpen, "￥0.00");
    EXPECT_EQ(entryAfterEdit, "￥35.00");
    EXPECT_EQ(dialog.GetDlgItemText(IDC_STEP_INIT), ">> 初始化下一班数据...完成！");
    EXPECT_EQ(dialog.GetDlgItemText(IDC_STEP_EXPORT), ">> 生成交接班数据备份...完成！");
    EXPECT_EQ(dialog.GetDlgItemText(IDC_STEP_REPORT), ">> 生成交接班报表...完成！");
    EXPECT_EQ(dialog.GetDlgItemText(IDC_STEP_UPLOAD), ">> 提交汇总数据到远程服务器...完成！");
    EXPECT_TRUE(driver.MessageBoxes().empty());

    // The closed duty's row is closed with the amounts; the next one is open.
    EXPECT_EQ(Query("Business.mdb",
                    "SELECT CashOnHand || '/' || CashRemainToNextDuty || '/' || "
                    "FactCashOnHand || '/' || Principal FROM BusTab_Duty WHERE "
                    "DutyID = " +
                        std::to_string(closing)),
              "450000/100000/450000/张三");
    // A FactCashOnHand of -10000 (-1.00) marks the duty that is still open; closing it puts the
    // counted cash there.
    EXPECT_EQ(
        Query("Business.mdb",
              "SELECT DutyName || '/' || Principal FROM BusTab_Duty WHERE FactCashOnHand = -10000"),
        "晚班/李四");
    // The hand-over shows the bare names, whereas the name dialog puts a label before each.
    EXPECT_EQ(panes.panes[2], "晚班");
    EXPECT_EQ(panes.panes[3], "李四");

    // The files carry the name of the duty that was closed, not of the new one. The data file adds
    // "@" and the duty id and lies in the program folder; the report goes to BackUp.
    const std::string base = "_2026年03月14日_早班";
    const auto requests = recorder->Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].file, folder.PathOf("BackUp/" + base + ".htm"));
    EXPECT_EQ(requests[1].file, "Sendril.exe");
    const std::string dataFile = folder.PathOf(base + "@" + std::to_string(closing) + ".mdb");
    // The "2" stands directly before the path, with no space between.
    EXPECT_EQ(requests[1].parameters, "2" + dataFile);
    EXPECT_TRUE(fs::exists(dataFile));
    EXPECT_TRUE(fs::exists(folder.PathOf("BackUp/" + base + ".htm")));
    // A completed hand-over removes the journal; the failed exchange further down must leave it.
    EXPECT_FALSE(fs::exists(folder.PathOf("PayData.dat")));
}

// The answers are used up in the order queued, so they must match the order of the checks: name
// missing, name unchanged, principal missing, principal unchanged. The bad keystroke raises one
// box and the four clicks raise one, one, two and two, seven in all. Yes to a question stops the
// hand-over; No goes on to the next check.
TEST_F(DutyDialogs, RefusalsQuestionsAndABadKeystroke) {
    driver.AnswerMessageBox(IDOK);   // the bad amount
    driver.AnswerMessageBox(IDOK);   // no name
    driver.AnswerMessageBox(IDYES);  // same name: name another
    driver.AnswerMessageBox(IDNO);   // same name: keep it
    driver.AnswerMessageBox(IDOK);   // no principal
    driver.AnswerMessageBox(IDNO);   // same name again: keep it
    driver.AnswerMessageBox(IDYES);  // same principal: name another
    std::string entryKept;
    bool stillOpen = false;
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        // A valid amount goes in first, so that the rejected "x" has a known result to leave in
        // place.
        script.Retype(IDC_CASH_TO_NEXT, "0");
        script.Retype(IDC_CASH_TO_NEXT, "x");
        entryKept = script.Text(IDC_ENTRY_CASH);
        // Puts a valid amount back, so that the clicks below are refused for the names alone.
        script.Retype(IDC_CASH_TO_NEXT, "0");
        SetComboText(script, IDC_DUTY_NAME, "");
        script.Click(IDC_DUTY_EXECUTE);
        SetComboText(script, IDC_DUTY_NAME, "早班");
        script.Click(IDC_DUTY_EXECUTE);
        SetComboText(script, IDC_DUTY_PRINCIPAL, "");
        script.Click(IDC_DUTY_EXECUTE);
        SetComboText(script, IDC_DUTY_PRINCIPAL, "张三");
        script.Click(IDC_DUTY_EXECUTE);
        stillOpen = script.IsOpen();
        // Each click was refused and left the dialog open, so the script has to end it for DoModal
        // to return.
        script.Dialog().EndDialog(IDCANCEL);
    });
    const LONG before = context.CurDuty.GetDutyID();
    CExchangeDutyDlg dialog(context, panes);
    dialog.DoModal();
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(context.CurDuty.GetDutyID(), before);
    ASSERT_EQ(driver.MessageBoxes().size(), 7u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "请输入一个货币值。");
    EXPECT_EQ(driver.MessageBoxes()[1].text, "您必须填写下一班次名称！");
    EXPECT_EQ(driver.MessageBoxes()[2].text, "下一班次“名称”与本班相同，是否重新指定？");
    EXPECT_EQ(driver.MessageBoxes()[2].caption, "警告");
    EXPECT_EQ(driver.MessageBoxes()[3].text, "下一班次“名称”与本班相同，是否重新指定？");
    EXPECT_EQ(driver.MessageBoxes()[4].text, "您必须填写下一班次负责人！");
    EXPECT_EQ(driver.MessageBoxes()[6].text, "下一班次“负责人”与本班相同，是否重新指定？");
    EXPECT_EQ(driver.MessageBoxes()[6].caption, "警告");
    EXPECT_EQ(driver.MessageBoxes()[6].icon, ui::MessageIcon::Exclamation);
    EXPECT_EQ(entryKept, "￥0.00");
}

TEST_F(DutyDialogs, AFailedExportSkipsTheUploadAndUnsafeNamesStayInTheFolder) {
    // Changes the duty object alone, which is where the file name comes from. The slash and the
    // colon must each turn into "-", giving "..-早-班"; a slash left in would lead out of BackUp.
    context.CurDuty.PutDutyName("../早:班");
    // Without this template the export can't build its data file. The hand-over still ends with
    // IDOK and writes its report, but the upload is marked as failed without being tried, leaving
    // the report as the one request.
    fs::remove(folder.PathOf("DBTemplet/TL_Trans.mdb"));
    driver.AnswerMessageBox(IDOK);  // the failed export
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        SetComboText(script, IDC_DUTY_NAME, "晚班");
        script.Click(IDC_DUTY_EXECUTE);
    });
    CExchangeDutyDlg dialog(context, panes);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "生成交接班数据备份...失败！");
    EXPECT_EQ(dialog.GetDlgItemText(IDC_STEP_EXPORT), ">> 生成交接班数据备份...失败！");
    EXPECT_EQ(dialog.GetDlgItemText(IDC_STEP_UPLOAD), ">> 提交汇总数据到远程服务器...失败！");
    const auto requests = recorder->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].file, folder.PathOf("BackUp/_2026年03月14日_..-早-班.htm"));
    EXPECT_TRUE(fs::exists(requests[0].file));
}

TEST_F(DutyDialogs, ASendrilThatCannotStartIsShownOnItsLine) {
    // The recorder now reports each start as failed but still notes it, hence two requests below.
    // The upload line differs from the test above in its cause: here the data file exists and the
    // program was asked for.
    recorder->SetResult(false);
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        SetComboText(script, IDC_DUTY_NAME, "晚班");
        script.Click(IDC_DUTY_EXECUTE);
    });
    CExchangeDutyDlg dialog(context, panes);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetDlgItemText(IDC_STEP_EXPORT), ">> 生成交接班数据备份...完成！");
    EXPECT_EQ(dialog.GetDlgItemText(IDC_STEP_UPLOAD), ">> 提交汇总数据到远程服务器...失败！");
    EXPECT_EQ(recorder->Requests().size(), 2u);
}

TEST_F(DutyDialogs, AFailedExchangeEndsTheHandOverBeforeTheExport) {
    folder.Put("PayData.dat", "journal");
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        SetComboText(script, IDC_DUTY_NAME, "晚班");
        // The exchange needs this connection, so closing it makes the first step throw.
        context.ConnBusiness.Close();
        // What the top-level handler would show.
        EXPECT_THROW(static_cast<CExchangeDutyDlg&>(script.Dialog()).OnExecute(), com::ComError);
    });
    CExchangeDutyDlg dialog(context, panes);
    dialog.DoModal();
    // The step was announced but got no result text, which shows where the hand-over stopped.
    EXPECT_EQ(dialog.GetDlgItemText(IDC_STEP_INIT), ">> 初始化下一班数据...");
    EXPECT_TRUE(recorder->Requests().empty());
    EXPECT_EQ(folder.Take("PayData.dat"), "journal");
    // Looks at the top level of the program folder alone, where an export would put its file; the
    // program's own databases lie in the Database subfolder.
    for (const auto& entry : fs::directory_iterator(folder.Path()))
        EXPECT_NE(entry.path().extension(), ".mdb") << entry.path();
}

TEST_F(DutyDialogs, TheDetailButtonStartsTheShiftViewer) {
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        script.Click(IDC_DUTY_DETAIL);
        // The viewer button leaves the dialog open, so the script closes it.
        script.Dialog().EndDialog(IDCANCEL);
    });
    CExchangeDutyDlg dialog(context, panes);
    dialog.DoModal();
    const auto requests = recorder->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].file, "Shiftglass.exe");
    EXPECT_EQ(requests[0].parameters, "");
}

TEST_F(DutyDialogs, TheNameDialogStoresTheChoiceAndShowsItWithPrefixes) {
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        // Index 1 is 晚班 because the blank second entry was left out. The principal is typed freely
        // and is not in the list.
        script.SelectIndex(IDC_DUTY_NAME, 1);
        SetComboText(script, IDC_DUTY_PRINCIPAL, "赵六");
        script.Click(IDOK);
    });
    CChangeDutyDlg dialog(context, panes);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(context.CurDuty.GetDutyName().utf8(), "晚班");
    EXPECT_EQ(panes.panes[2], "当前班次：晚班");
    EXPECT_EQ(panes.panes[3], "负责人：赵六");
    // The choice must reach the open duty's row as well as the object in memory.
    EXPECT_EQ(Query("Business.mdb",
                    "SELECT DutyName || '/' || Principal FROM BusTab_Duty "
                    "WHERE FactCashOnHand = -10000"),
              "晚班/赵六");
}

// Two scripts are queued because OK in the reminder opens the name dialog before the reminder's
// DoModal returns. Unlike the hand-over, this dialog accepts an empty principal.
TEST_F(DutyDialogs, WithAnEmptyListTheReminderLeadsToTheNameDialogThatKeepsTheName) {
    // The Duty0 to Duty2 keys stay in the cfg; the count alone makes the list empty. The name
    // field must still hold the current 早班, so OK stores it again.
    WritePrivateProfileString("Duty", "Count", "0", context.GetCfgPath().c_str());
    int items = -1;
    driver.OnNextDialog([](ui_testing::DialogScript& script) { script.Click(IDOK); });
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        items = static_cast<CComboBox*>(script.Control(IDC_DUTY_NAME))->GetCount();
        SetComboText(script, IDC_DUTY_PRINCIPAL, "");
        script.Click(IDOK);
    });
    CDutyRemindDlg reminder(context, panes);
    EXPECT_EQ(reminder.DoModal(), IDOK);
    EXPECT_EQ(items, 0);
    EXPECT_EQ(panes.panes[2], "当前班次：早班");
    EXPECT_EQ(panes.panes[3], "负责人：");
    EXPECT_EQ(context.CurDuty.GetPrincipal().utf8(), "");
}

}  // namespace
