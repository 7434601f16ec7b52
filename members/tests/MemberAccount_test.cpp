// The member account dialog through its controls, and the commands that book what it returns:
// a new member with its opening rows, a member modified in place, and moved to a free number.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>

#include <cstring>

#include "BookedRows.h"
#include "MemberAccountDlg.h"
#include "text/gbk.h"
#include "ui/data_exchange.h"
#include "ui/date_time_ctrl.h"
#include "ui/screenshot.h"

namespace {

using namespace member_testing;
using ui_testing::DialogScript;

// Reads the entries through Qt in the order the operator sees them. The cast is unchecked, so the
// control must be a combo box.
std::vector<std::string> Items(QWidget* control) {
    auto* box = static_cast<QComboBox*>(control);
    std::vector<std::string> items;
    for (int i = 0; i < box->count(); ++i) items.push_back(box->itemText(i).toStdString());
    return items;
}

std::string Chosen(QWidget* control) {
    return static_cast<QComboBox*>(control)->currentText().toStdString();
}

// Puts the whole text in at once instead of key by key. It works on editable boxes only, as Qt
// ignores setEditText on the others.
void SetEditText(DialogScript& script, UINT id, const std::string& text) {
    static_cast<QComboBox*>(script.Control(id))->setEditText(QString::fromStdString(text));
}

// Asks the dialog window for its focus widget rather than the application, so the answer does not
// depend on the window being active. Focus on a child, such as the edit inside a composite
// control, counts as focus on the control.
bool Focused(DialogScript& script, UINT id) {
    QWidget* focus = script.Dialog().Dialog()->focusWidget();
    QWidget* control = script.Control(id);
    return focus == control || (focus && control->isAncestorOf(focus));
}

// A slot's bytes as they should be: the GBK text, then zeros to its end.
template <std::size_t N>
bool SlotHolds(const char (&slot)[N], const std::string& utf8) {
    // The padding makes leftover bytes behind the text fail the comparison. A text longer than the
    // slot would be cut here without notice, so the expected texts are written already cut.
    std::string expected = text::GbkFromUtf8(utf8);
    expected.resize(N, '\0');
    return std::string(slot, N) == expected;
}

class MemberAccount : public BookedRows {
protected:
    // The base comes first because it prepares the folder the settings are written to. The program
    // is not started here: each test adds its members and rules and then calls Start() itself.
    void SetUp() override {
        BookedRows::SetUp();
        ServerSettingRecord setting;
        setting.OwnerPswd = "boss";
        setting.PubTitle = "一号店";
        profile::ProfileBatch batch;
        WriteRecord(batch, "ServerSetting", "ServerSetting", setting);
        ASSERT_TRUE(batch.Commit(folder.CfgPath().c_str(), true));
        // 普通用户 is never offered in the account dialog, so with these settings the type list is 会员
        // at 0, 金卡 at 1 and the built-in 包时间会员 at 2. The indexes used in the tests below rest on
        // this.
        SetUserTypes(3, {"普通用户", "会员", "金卡"});
    }
    // The dialog of the frame, run through the script; its answer.
    int RunDialog(CMemberAccountDlg& dialog, std::function<void(DialogScript&)> script) {
        // The script is queued first because DoModal does not return until the dialog closes. The
        // script therefore has to end in a click that closes it.
        driver.OnNextDialog(std::move(script));
        return dialog.DoModal();
    }
};

// The list is made of the configured types without 普通用户 and without unreadable items, with 包时间会员
// added last. OK depends on the configured count and not on the list: one configured type lists
// two entries and still leaves OK disabled, while two configured types enable it.
TEST_F(MemberAccount, TheTypesComeFromTheSettings) {
    CMainFrame& frame = Start();
    const struct {
        int count;
        std::vector<std::string> items;  // "" writes none: an item that cannot be read
        std::vector<std::string> listed;
        bool okEnabled;
    } cases[] = {
        {0, {}, {"包时间会员"}, false},
        {1, {"会员"}, {"会员", "包时间会员"}, false},
        {2, {"普通用户", "会员"}, {"会员", "包时间会员"}, true},
        {4, {"工作人员", "普通用户", "", "会员"}, {"工作人员", "会员", "包时间会员"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        // The settings change while the program is running, so each case also shows that a newly
        // made dialog reads them afresh.
        SetUserTypes(c.count, c.items);
        std::vector<std::string> listed;
        bool okEnabled = false, pickerFirst = false, pickerOn = false, pickerOff = true;
        CMemberAccountDlg dialog(frame.m_DotRule, &frame);
        RunDialog(dialog, [&](DialogScript& s) {
            EXPECT_EQ(s.Dialog().Dialog()->windowTitle().toStdString(), "新建会员帐号");
            listed = Items(s.Control(IDC_ACCOUNT_TYPE));
            EXPECT_EQ(Chosen(s.Control(IDC_ACCOUNT_TYPE)), c.listed[0]);
            okEnabled = s.IsEnabled(IDOK);
            pickerFirst = s.IsEnabled(IDC_ACCOUNT_VALID_DATE);
            // The last entry is the time package. In the case with no configured type it is also
            // entry 0, so choosing "the first" afterwards leaves the picker enabled; the
            // expectations on size() == 1 below cover that.
            s.SelectIndex(IDC_ACCOUNT_TYPE, static_cast<int>(c.listed.size()) - 1);
            pickerOn = s.IsEnabled(IDC_ACCOUNT_VALID_DATE);
            s.SelectIndex(IDC_ACCOUNT_TYPE, 0);
            pickerOff = s.IsEnabled(IDC_ACCOUNT_VALID_DATE);
            // The member table is empty, and this is the number offered for a new member. The next
            // test shows it is offered even when it is taken.
            EXPECT_EQ(s.Text(IDC_ACCOUNT_ID), "000001");
            EXPECT_TRUE(Focused(s, IDC_ACCOUNT_ID));
            EXPECT_EQ(Chosen(s.Control(IDC_ACCOUNT_PUB)), theHolder.m_strPubTitle);
            EXPECT_EQ(Chosen(s.Control(IDC_ACCOUNT_COUNTRY)), "中国");
            EXPECT_EQ(Items(s.Control(IDC_ACCOUNT_CERT_TYPE)).size(), 10u);
            s.Click(IDCANCEL);
        });
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(okEnabled, c.okEnabled);
        // The picker belongs to the time-package type alone.
        EXPECT_EQ(pickerFirst, c.listed.size() == 1);
        EXPECT_TRUE(pickerOn);
        EXPECT_EQ(pickerOff, c.listed.size() == 1);
    }
}

// Every case presses OK on a single wrong field and expects one message, the dialog still open and
// the focus on that field. 000001 is added so that the number offered by default is already taken,
// and 555 so that a modification can collide with another member.
TEST_F(MemberAccount, OkRefusesWhatCannotBeAMemberWithTheFocusOnIt) {
    Add({.id = "000001"});
    Add({.id = "555"});
    CMainFrame& frame = Start();
    const struct {
        const char* what;
        const char* modify;  // the member modified; empty: a new one
        std::function<void(DialogScript&)> fill;
        std::string message;
        UINT focus;
    } cases[] = {
        {"the first number, taken", "", [](DialogScript&) {},
         "000001会员已经存在，请重新填写会员编号！", IDC_ACCOUNT_ID},
        {"a number of another member", "555",
         [](DialogScript& s) { s.Retype(IDC_ACCOUNT_ID, "000001"); },
         "000001会员已经存在，请重新填写会员编号！", IDC_ACCOUNT_ID},
        {"two digits", "", [](DialogScript& s) { s.Retype(IDC_ACCOUNT_ID, "12"); },
         "会员编号无效，请重新输入会员编号！", IDC_ACCOUNT_ID},
        {"ten digits", "", [](DialogScript& s) { s.Retype(IDC_ACCOUNT_ID, "1234567890"); },
         ui::NoticeEnterNoMoreThan(9), IDC_ACCOUNT_ID},
        {"below zero", "",
         [](DialogScript& s) {
             // A free, valid number goes in first; otherwise the taken default number would be
             // refused and the amount never reached.
             s.Retype(IDC_ACCOUNT_ID, "777");
             s.Retype(IDC_ACCOUNT_MONEY, "-1");
         },
         "金额不能小于零！", IDC_ACCOUNT_MONEY},
        {"no opening pub", "",
         [](DialogScript& s) {
             // Again a free number, so that the empty pub is the only thing left to refuse.
             s.Retype(IDC_ACCOUNT_ID, "777");
             SetEditText(s, IDC_ACCOUNT_PUB, "");
         },
         "开户网吧必须指定！", IDC_ACCOUNT_PUB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The constructor chooses the mode: with a member number the dialog modifies that member,
        // without one it opens a new account.
        auto dialog = *c.modify
                          ? std::make_unique<CMemberAccountDlg>(frame.m_DotRule, c.modify, &frame)
                          : std::make_unique<CMemberAccountDlg>(frame.m_DotRule, &frame);
        bool open = false, focused = false;
        // Queued before the dialog runs, because the message box opens inside the click on OK and
        // blocks until it is answered.
        driver.AnswerMessageBox(IDOK);
        const int answer = RunDialog(*dialog, [&](DialogScript& s) {
            c.fill(s);
            s.Click(IDOK);
            open = s.IsOpen();
            focused = Focused(s, c.focus);
            // OK has left the dialog open, so the script must close it. The IDCANCEL expected
            // below thus also shows that OK did not end the dialog.
            s.Click(IDCANCEL);
        });
        EXPECT_EQ(answer, IDCANCEL);
        EXPECT_TRUE(open);
        EXPECT_TRUE(focused);
        ASSERT_EQ(driver.MessageBoxes().size(), 1u);
        EXPECT_EQ(driver.MessageBoxes()[0].text, c.message);
        EXPECT_EQ(driver.MessageBoxes()[0].caption, "会员管理");
        // Empties the record of message boxes, so that the next case again finds exactly one.
        driver.Clear();
    }
    // Still the two members added at the start: no refused entry was stored.
    EXPECT_EQ(folder.CountRows("Member.mdb", "MemTab_Member"), 2);
}

TEST_F(MemberAccount, TheRecordHoldsEachTextCutWholeToItsSlot) {
    // The first argument is the amount per point in ten-thousandths, here 10.00. The second says
    // when points are given: 1 on the amount paid in, 2 after consumption.
    SetPointsRule(100000, 1, 0);
    CMainFrame& frame = Start();
    CMemberAccountDlg dialog(frame.m_DotRule, &frame);
    std::string name, points;
    const int answer = RunDialog(dialog, [&](DialogScript& s) {
        s.Retype(IDC_ACCOUNT_ID, "123456789");
        s.SelectIndex(IDC_ACCOUNT_TYPE, 1);
        s.Type(IDC_ACCOUNT_PSWD, "pw");
        s.Retype(IDC_ACCOUNT_MONEY, "25");
        // Read straight after the amount is typed, so it shows that the points follow the amount
        // without leaving the dialog.
        points = s.Text(IDC_ACCOUNT_POINTS);
        s.Type(IDC_ACCOUNT_REMARK, "老客");
        // Eleven characters typed, ten fit the name's 20 bytes.
        s.Type(IDC_ACCOUNT_NAME, "一二三四五六七八九十百");
        name = s.Text(IDC_ACCOUNT_NAME);
        // The record receives the code "94" and not the label shown in the list; the modify test
        // reads the same code back as 护照.
        s.SelectIndex(IDC_ACCOUNT_CERT_TYPE, 6);
        s.Type(IDC_ACCOUNT_CERT_ID, "G12345678");
        s.Type(IDC_ACCOUNT_COMPANY, "星海公司");
        // 11 bytes into a slot of 10: the last character would split, so it goes whole.
        SetEditText(s, IDC_ACCOUNT_COUNTRY, "A中华人民共");
        // 31 bytes into a slot of 30.
        SetEditText(s, IDC_ACCOUNT_PUB, "X一二三四五六七八九十一二三四五");
        s.Type(IDC_ACCOUNT_DETAIL, "夜班");
        // Only leaves a picture for a person to look at; no expectation depends on it.
        ui::SaveWindowPng(s.Dialog().Dialog(), OutputFolder() + "/member-145-new.png");
        s.Click(IDOK);
    });
    ASSERT_EQ(answer, IDOK);
    EXPECT_TRUE(driver.MessageBoxes().empty());
    // 25.00 at 10.00 a point: a started point counts.
    EXPECT_EQ(points, "3");
    EXPECT_EQ(dialog.m_nPoints, 3);
    EXPECT_EQ(name, "一二三四五六七八九十");
    const MemberAccountRecord& r = dialog.m_Record;
    EXPECT_TRUE(SlotHolds(r.MemberID, "123456789"));
    EXPECT_TRUE(SlotHolds(r.MemberType, "金卡"));
    EXPECT_TRUE(SlotHolds(r.Name, "一二三四五六七八九十"));
    EXPECT_TRUE(SlotHolds(r.CertificateType, "94"));
    EXPECT_TRUE(SlotHolds(r.CertificateID, "G12345678"));
    EXPECT_TRUE(SlotHolds(r.Company, "星海公司"));
    // One byte for A and two for each of five characters make 11. Four characters fit, 9 bytes in
    // all, and the tenth byte stays zero rather than holding half a character.
    EXPECT_TRUE(SlotHolds(r.Country, "A中华人民"));
    EXPECT_TRUE(SlotHolds(r.Detail, "夜班"));
    EXPECT_TRUE(SlotHolds(r.Pswd, "pw"));
    // Comparing the doubles exactly is sound because the tests run on a fixed clock.
    EXPECT_EQ(r.OpenDate, timekeeping::NowDate());
    // 25 typed is 25.00, held as 25 × 10000.
    EXPECT_EQ(r.RemainMoney.int64, 250000);
    // 1 + 15 × 2 = 31 bytes typed; without the last character 29 remain and the last byte is zero.
    EXPECT_TRUE(SlotHolds(r.PubTitle, "X一二三四五六七八九十一二三四"));
    EXPECT_TRUE(SlotHolds(r.Remark, "老客"));
}

// Each member stands for a special case: 555 is ordinary, 556 has a type and a certificate code
// that are in no list and no stored points, and 901 is a time-package member whose 4 stored points
// are shown as 0.
TEST_F(MemberAccount, ModifyModeShowsTheMemberAsStored) {
    Add({.id = "555", .opened = "46000.5", .certificateType = "94", .remark = "老客", .points = 7});
    Add({.id = "556", .type = "旧卡", .certificateType = "37", .points = std::nullopt});
    Add({.id = "901", .type = "包时间会员", .points = 4, .validUntil = "46200.75"});
    // With a rule in force, 500.00 on a new member would give 50 points. The stored points staying
    // put therefore shows that modify mode leaves the rule out, not that no rule was set.
    SetPointsRule(100000, 1, 0);
    CMainFrame& frame = Start();
    const struct {
        const char* id;
        std::string type, certificate, points;
        std::vector<std::string> types;
        bool picker;
    } cases[] = {
        {"555", "会员", "护照", "7", {"会员", "金卡", "包时间会员"}, false},
        // A type no longer configured and an unknown certificate are added to their lists.
        {"556", "旧卡", "", "0", {"会员", "金卡", "包时间会员", "旧卡"}, false},
        {"901", "包时间会员", "身份证", "0", {"会员", "金卡", "包时间会员"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        CMemberAccountDlg dialog(frame.m_DotRule, c.id, &frame);
        std::string points;
        DATE until = 0;
        const int answer = RunDialog(dialog, [&](DialogScript& s) {
            EXPECT_EQ(s.Dialog().Dialog()->windowTitle().toStdString(), "修改会员资料");
            EXPECT_EQ(Items(s.Control(IDC_ACCOUNT_TYPE)), c.types);
            EXPECT_EQ(Chosen(s.Control(IDC_ACCOUNT_TYPE)), c.type);
            EXPECT_EQ(Chosen(s.Control(IDC_ACCOUNT_CERT_TYPE)), c.certificate);
            EXPECT_EQ(s.IsEnabled(IDC_ACCOUNT_VALID_DATE), c.picker);
            EXPECT_EQ(s.Text(IDC_ACCOUNT_ID), c.id);
            EXPECT_EQ(s.Text(IDC_ACCOUNT_MONEY), "123.45");
            EXPECT_EQ(s.Text(IDC_ACCOUNT_NAME), "韩梅");
            EXPECT_EQ(Chosen(s.Control(IDC_ACCOUNT_PUB)), "一号店");
            // The amount of a member modified gives no points.
            s.Retype(IDC_ACCOUNT_MONEY, "500");
            points = s.Text(IDC_ACCOUNT_POINTS);
            // Read for every member but compared only for the time-package one, whose picker is
            // enabled.
            static_cast<CDateTimeCtrl*>(s.Control(IDC_ACCOUNT_VALID_DATE))->GetTime(until);
            if (std::string(c.id) == "555")
                ui::SaveWindowPng(s.Dialog().Dialog(), OutputFolder() + "/member-145-modify.png");
            s.Click(IDOK);
        });
        // Its own number passes the check.
        EXPECT_EQ(answer, IDOK);
        EXPECT_TRUE(driver.MessageBoxes().empty());
        EXPECT_EQ(points, c.points);
        // Three quarters of a day has an exact binary form, so equality holds, and it shows that
        // the picker keeps the time of day and not just the date.
        if (c.picker) EXPECT_EQ(until, 46200.75);
        EXPECT_TRUE(dialog.IsModifyMode());
    }
    // The opening stays the member's.
    CMemberAccountDlg dialog(frame.m_DotRule, "555", &frame);
    // OK with nothing changed: the record must carry the stored opening date, where a new member
    // would get the current time.
    RunDialog(dialog, [](DialogScript& s) { s.Click(IDOK); });
    EXPECT_EQ(dialog.m_Record.OpenDate, 46000.5);
    EXPECT_TRUE(SlotHolds(dialog.m_Record.Remark, "老客"));

    // A number no member has leaves a new member's dialog beside it.
    CMemberAccountDlg unknown(frame.m_DotRule, "999", &frame);
    // The number is kept in the edit, yet the dialog falls back to a new account: title, empty
    // name and IsModifyMode() all say so.
    RunDialog(unknown, [](DialogScript& s) {
        EXPECT_EQ(s.Dialog().Dialog()->windowTitle().toStdString(), "新建会员帐号");
        EXPECT_EQ(s.Text(IDC_ACCOUNT_ID), "999");
        EXPECT_EQ(s.Text(IDC_ACCOUNT_NAME), "");
        s.Click(IDCANCEL);
    });
    EXPECT_FALSE(unknown.IsModifyMode());
}

// The commands, with the dialog filled as the operator fills it.
class MemberAccountCommands : public MemberAccount {
protected:
    // Only queues the script; it runs when the command opens its dialog. The captures are by value
    // because this function has returned by then. typeIndex is the position in the type list, and
    // an until of 0 leaves the picker alone.
    void NewMember(const std::string& id, int typeIndex, const std::string& amount,
                   DATE until = 0) {
        driver.OnNextDialog([=](DialogScript& s) {
            s.Retype(IDC_ACCOUNT_ID, id);
            s.SelectIndex(IDC_ACCOUNT_TYPE, typeIndex);
            s.Retype(IDC_ACCOUNT_MONEY, amount);
            if (until != 0)
                static_cast<CDateTimeCtrl*>(s.Control(IDC_ACCOUNT_VALID_DATE))->SetTime(until);
            s.Click(IDOK);
        });
    }
    // Queued like NewMember, with the changes handed in by the test and OK pressed after them.
    void Modify(std::function<void(DialogScript&)> change) {
        driver.OnNextDialog([=](DialogScript& s) {
            change(s);
            s.Click(IDOK);
        });
    }
    // The slash behind the number ends the match, so 55 is not taken for found when the tree holds
    // 555.
    bool InTree(const std::string& id) const {
        for (const std::string& line : TreeLines())
            if (line.rfind("2:" + id + "/", 0) == 0) return true;
        return false;
    }
};

// An opening writes the member, a history row, a sale row, a validity row and a till row, even
// when the amount is 0. Ordinary types book income type 4 and the time package 5. 25.00 at 10.00 a
// point gives 3 points; the time package gets none for its 30.00, but a validity running from now.
TEST_F(MemberAccountCommands, ANewMemberBooksItsOpeningRows) {
    SetPointsRule(100000, 1, 0);
    CMainFrame& frame = Start();
    // Taken before the first opening, so the status pane is checked against the growth from here.
    const int before = frame.m_nMemberCount;
    const struct {
        const char* id;
        int type;  // 0 会员, 2 包时间会员
        const char* amount;
        DATE until;
        std::string money, income;
        Rows validity;
    } cases[] = {
        {"301", 0, "0", 0, "0", "4", {{"0", "0", "0"}}},
        {"302", 0, "25", 0, "250000", "4", {{"0", "0", "3"}}},
        {"303", 2, "30", 46200.0, "300000", "5", {{kNowDate, "46200", "0"}}},
    };
    int count = before;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        NewMember(c.id, c.type, c.amount, c.until);
        // Answers the closing message, which the command shows only after the dialog has been left
        // with OK.
        driver.AnswerMessageBox(IDOK);
        frame.ExecuteCommand(ID_MEMBER_NEW);
        ASSERT_EQ(driver.MessageBoxes().size(), 1u);
        EXPECT_EQ(driver.MessageBoxes()[0].text, "会员开户完成！");
        driver.Clear();
        const std::string type = c.type == 2 ? "包时间会员" : "会员";
        EXPECT_EQ(Member(c.id), (Rows{{type, c.money}}));
        EXPECT_EQ(History(c.id), (Rows{{kNowDate, "1", c.money, DutyText(), DutyDate(), Pub()}}));
        EXPECT_EQ(Sales(c.id), (Rows{{kNowDate, c.money, "1", DutyText(), Pub(), "0"}}));
        EXPECT_EQ(
            folder.Query("Business.mdb",
                         "SELECT IncomeType, ResultMoney, FactMoney, Tm, UserType, DutyID, "
                         "DutyDate, PubTitle FROM BusTab_CashIncome WHERE UserID = '" +
                             std::string(c.id) + "'"),
            (Rows{{c.income, c.money, c.money, kNowDate, type, DutyText(), DutyDate(), Pub()}}));
        EXPECT_EQ(Validity(c.id), c.validity);
        EXPECT_TRUE(InTree(c.id));
        EXPECT_EQ(Pane(2), "会员记录数量：" + std::to_string(++count));
        // The rows are spread over Member.mdb and Business.mdb, and each takes one commit.
        EXPECT_EQ(frame.m_nLastCommits, 2);
    }

    // With the points given after consumption a new member's points stay 0.
    SetPointsRule(100000, 2, 0);
    NewMember("304", 0, "25");
    driver.AnswerMessageBox(IDOK);
    frame.ExecuteCommand(ID_MEMBER_NEW);
    // The same 25.00 gave 3 points under the earlier rule.
    EXPECT_EQ(Validity("304"), (Rows{{"0", "0", "0"}}));

    // Cancel books nothing.
    driver.OnNextDialog([](DialogScript& s) { s.Click(IDCANCEL); });
    frame.ExecuteCommand(ID_MEMBER_NEW);
    // The four openings above, 301 to 304, and no fifth from the cancelled dialog.
    EXPECT_EQ(folder.CountRows("Member.mdb", "MemTab_Member"), 4);
}

// The number is not touched, so the row is changed where it stands: balance and opening date
// remain, while name and points take the new values.
TEST_F(MemberAccountCommands, AModifiedMemberIsUpdatedInPlace) {
    Add({.id = "555", .opened = "46000.5", .points = 7});
    Add({.id = "901", .type = "包时间会员", .money = "0", .points = 0, .validUntil = "46100"});
    CMainFrame& frame = Start();
    Choose("555");
    Modify([](DialogScript& s) {
        s.Retype(IDC_ACCOUNT_NAME, "李雷");
        s.Retype(IDC_ACCOUNT_POINTS, "9");
    });
    driver.AnswerMessageBox(IDOK);
    frame.ExecuteCommand(ID_MEMBER_MODIFY);
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "会员资料更新完成！");
    driver.Clear();
    EXPECT_EQ(folder.Query("Member.mdb",
                           "SELECT Name, RemainMoney, OpenDate FROM MemTab_Member WHERE "
                           "MemberID = '555'"),
              (Rows{{"李雷", "1234500", "46000.5"}}));
    // Event 6 with the balance; nothing for the till.
    EXPECT_EQ(History("555"), (Rows{{kNowDate, "6", "1234500", DutyText(), DutyDate(), Pub()}}));
    EXPECT_TRUE(Sales("555").empty());
    // A modification moves no money, so neither a sale row nor a till row may appear.
    EXPECT_EQ(folder.CountRows("Business.mdb", "BusTab_CashIncome"), 0);
    EXPECT_EQ(Validity("555"), (Rows{{"0", "0", "9"}}));
    // The member list shows the modified member in its first row, with the number in column 1.
    EXPECT_EQ(Members().GetItemText(0, 1), "555");
    // One commit is enough, as only Member.mdb is written.
    EXPECT_EQ(frame.m_nLastCommits, 1);

    // A time-package member's validity end follows the picker.
    Choose("901");
    Modify([](DialogScript& s) {
        static_cast<CDateTimeCtrl*>(s.Control(IDC_ACCOUNT_VALID_DATE))->SetTime(46300.0);
    });
    driver.AnswerMessageBox(IDOK);
    frame.ExecuteCommand(ID_MEMBER_MODIFY);
    // Only the end changes; the begin stays 0 as it was added. A move to another number, tested
    // below, sets the begin to now instead.
    EXPECT_EQ(Validity("901"), (Rows{{"0", "46300", "0"}}));

    // No member chosen.
    Choose("");
    driver.Clear();
    driver.AnswerMessageBox(IDOK);
    // No dialog script is queued here: the message must come before any dialog is opened.
    frame.ExecuteCommand(ID_MEMBER_MODIFY);
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "请选择修改资料的会员！");
}

TEST_F(MemberAccountCommands, AMoveAsksAndKeepsTheMemberWhole) {
    Add({.id = "555", .opened = "46000.5", .points = 7});
    // A history row under the old number, so that the move can be shown to leave it there.
    AddHistory("555", "46000.5", 1, "1234500", 1);
    Add({.id = "901", .type = "包时间会员", .money = "0", .points = 0, .validUntil = "46100"});
    CMainFrame& frame = Start();
    // A picture of the whole table in a fixed order, compared after each attempt that must change
    // nothing.
    const Rows before = folder.Query("Member.mdb", "SELECT * FROM MemTab_Member ORDER BY MemberID");

    // No and Cancel change nothing.
    for (const int answer : {IDNO, IDCANCEL}) {
        Choose("555");
        Modify([](DialogScript& s) { s.Retype(IDC_ACCOUNT_ID, "666"); });
        // Answers are used in order: the first goes to the question about the transfer, the second
        // to the message that nothing has changed.
        driver.AnswerMessageBox(answer);
        driver.AnswerMessageBox(IDOK);
        frame.ExecuteCommand(ID_MEMBER_MODIFY);
        ASSERT_EQ(driver.MessageBoxes().size(), 2u);
        EXPECT_EQ(driver.MessageBoxes()[0].text,
                  "555会员资料全部转移到666会员上，原帐号将被删除，是否继续？");
        EXPECT_EQ(driver.MessageBoxes()[0].caption, "警告");
        EXPECT_EQ(driver.MessageBoxes()[0].icon, ui::MessageIcon::Exclamation);
        EXPECT_EQ(driver.MessageBoxes()[1].text, "会员资料没有变化！");
        driver.Clear();
    }
    EXPECT_EQ(folder.Query("Member.mdb", "SELECT * FROM MemTab_Member ORDER BY MemberID"), before);

    // A failing addition leaves the old member whole.
    ASSERT_TRUE(folder.Execute("Member.mdb",
                               "CREATE TRIGGER refuse BEFORE INSERT ON MemTab_Member WHEN "
                               "NEW.MemberID = '666' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // 555 is still the chosen member, as the refused moves did not alter the choice. The trigger
    // rejects only the insert of 666, so the failure comes in the middle of the move, after the
    // operator has agreed.
    Modify([](DialogScript& s) { s.Retype(IDC_ACCOUNT_ID, "666"); });
    driver.AnswerMessageBox(IDYES);
    driver.AnswerMessageBox(IDOK);
    frame.ExecuteCommand(ID_MEMBER_MODIFY);
    ASSERT_EQ(driver.MessageBoxes().size(), 2u);
    EXPECT_EQ(driver.MessageBoxes()[1].caption, "错误");
    // Only the beginning is compared, because the text behind the colon is the reason for the
    // failure.
    EXPECT_EQ(driver.MessageBoxes()[1].text.rfind("会员开户失败，本次操作没有记入：", 0), 0u)
        << driver.MessageBoxes()[1].text;
    driver.Clear();
    EXPECT_EQ(folder.Query("Member.mdb", "SELECT * FROM MemTab_Member ORDER BY MemberID"), before);
    // The validity lies in a table of its own, which the snapshot of MemTab_Member does not cover.
    EXPECT_EQ(Validity("555"), (Rows{{"0", "0", "7"}}));
    EXPECT_TRUE(InTree("555"));
    EXPECT_FALSE(InTree("666"));
    // Must go before the next attempt, which inserts the same number and has to succeed.
    ASSERT_TRUE(folder.Execute("Member.mdb", "DROP TRIGGER refuse"));

    // Yes: the balance and the opening go along, the old history stays behind.
    Modify([](DialogScript& s) { s.Retype(IDC_ACCOUNT_ID, "666"); });
    driver.AnswerMessageBox(IDYES);
    // A single answer is queued and a single box expected: a completed move shows no closing
    // message.
    frame.ExecuteCommand(ID_MEMBER_MODIFY);
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    driver.Clear();
    EXPECT_TRUE(Member("555").empty());
    EXPECT_EQ(folder.Query("Member.mdb",
                           "SELECT MemberType, RemainMoney, OpenDate, Name FROM MemTab_Member "
                           "WHERE MemberID = '666'"),
              (Rows{{"会员", "1234500", "46000.5", "韩梅"}}));
    // The new number gets an opening row with the old opening date and the present balance, but
    // booked to the current duty. No event 6 is written, unlike a modification in place.
    EXPECT_EQ(History("666"), (Rows{{"46000.5", "1", "1234500", DutyText(), DutyDate(), Pub()}}));
    // Exactly the row added at the start: the move neither takes it along nor adds one under the
    // old number.
    EXPECT_EQ(History("555").size(), 1u);
    EXPECT_EQ(Validity("666"), (Rows{{"0", "0", "7"}}));
    EXPECT_FALSE(InTree("555"));
    EXPECT_TRUE(InTree("666"));
    // Removing the old member and adding the new one share one commit, which is why a failing
    // insert left 555 untouched.
    EXPECT_EQ(frame.m_nLastCommits, 1);

    // A moved time-package member's validity starts now, without points.
    Choose("901");
    Modify([](DialogScript& s) {
        s.Retype(IDC_ACCOUNT_ID, "902");
        static_cast<CDateTimeCtrl*>(s.Control(IDC_ACCOUNT_VALID_DATE))->SetTime(46300.0);
    });
    driver.AnswerMessageBox(IDYES);
    frame.ExecuteCommand(ID_MEMBER_MODIFY);
    EXPECT_TRUE(Member("901").empty());
    // The end comes from the picker, not from the 46100 stored under the old number.
    EXPECT_EQ(Validity("902"), (Rows{{kNowDate, "46300", "0"}}));
}

}  // namespace
