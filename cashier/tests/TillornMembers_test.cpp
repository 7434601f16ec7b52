// The member commands, the one-card member opening and the cards that become members, against
// the real Corvala as a process: the dialogs through their real controls, the rows in the
// server's Member and Control databases, the log records, and a PC's log-on with the password
// an opening sent.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include <functional>

#include "CardInput.h"
#include "MemberCommands.h"
#include "TillornCorvalaFixture.h"
#include "common_cards/CardRecord.h"
#include "common_net/RequestResults.h"
#include "desk/CExtendValidDateDlg.h"
#include "desk/CMemberDrawCashDlg.h"
#include "network/TestRequester.h"
#include "ui/combo_box.h"

namespace {

using namespace cashier_testing;

// Every check follows one pattern: scripts for the coming dialogs and answers for the message
// boxes are queued on the driver first, then a command or card message runs and uses them up in
// that order. The results are then read from the server's databases by the query helpers below,
// and from the frame's own log rows, so both sides of each operation are compared.
class TillornMembers : public TillornWithCorvala {
protected:
    // The user types go into the server's configuration before Open(), and the driver is cleared
    // last so that nothing recorded during the start shows up in a test's Boxes() or Dialogs().
    void SetUp() override {
        TillornWithCorvala::SetUp();
        UserTypes({"普通用户", "会员", "", "学生会员"});
        Open();
        Release();
        driver.Clear();
    }
    // Rewrites the list of user types, which may also be done in the middle of a test. Entries
    // beyond the new count stay in the file: after four types and then one, UserType1 to UserType3
    // are still there, and only Count keeps them out of use.
    void UserTypes(const std::vector<std::string>& names) {
        const std::string cfg = corvala.Folder().CfgPath();
        WritePrivateProfileString("UserType", "Count", std::to_string(names.size()).c_str(),
                                  cfg.c_str());
        // An empty name is written like the others, so it keeps its index; in SetUp the student
        // type therefore stays at 3.
        for (std::size_t i = 0; i < names.size(); ++i) {
            const auto item = UserTypeItem{names[i]}.Encode();
            WritePrivateProfileStruct("UserType", ("UserType" + std::to_string(i)).c_str(),
                                      item.data(), item.size(), cfg.c_str());
        }
    }
    // IDD 250 answered with a number.
    void Number(const std::string& number) {
        // The script runs only when the dialog opens, after this function has returned, so the
        // number is captured by value.
        driver.OnNextDialog([number](DialogScript& s) {
            s.Type(IDC_USER_ID, number);
            s.Click(IDOK);
        });
    }
    // Queues the answer to a password dialog. Call it after Number() when a command asks for both,
    // since scripts are used in the order they were queued.
    void Password(const std::string& password) {
        driver.OnNextDialog([password](DialogScript& s) {
            s.Type(IDC_PSWD, password);
            s.Click(IDOK);
        });
    }
    // MemberType, Name, RemainMoney, Pswd of the Member database.
    Lines Member(const std::string& id) {
        const auto rows = corvala.Folder().Query(
            "Member.mdb",
            "SELECT MemberType, Name, RemainMoney, Pswd FROM MemTab_Member WHERE "
            "MemberID='" +
                id + "'");
        // A missing member gives an empty list, which compares unequal to any expected row. A test
        // that indexes the result needs the member to exist.
        return rows.empty() ? Lines{} : rows[0];
    }
    // The cash incomes the server booked for a member, in order.
    Lines Incomes(const std::string& id) {
        // Amounts come back as the stored text, in units of 1/10000 yuan: 50 yuan reads "500000".
        // Cash paid out is a negative entry, and an opening without a deposit still books "0".
        Lines amounts;
        for (const auto& row : corvala.Folder().Query(
                 "Business.mdb", "SELECT FactMoney FROM BusTab_CashIncome WHERE UserID='" + id +
                                     "' ORDER BY rowid"))
            amounts.push_back(row[0]);
        return amounts;
    }
    // Reads one column of an open account. "-" means that there is no account, which keeps it
    // apart from an existing account whose column is empty, such as one without a password.
    std::string Column(const std::string& number, const std::string& column) {
        const auto rows = corvala.Folder().Query(
            "Control.mdb",
            "SELECT " + column + " FROM CurTab_UserProp WHERE UserID='" + number + "'");
        return rows.empty() ? "-" : rows[0][0];
    }
    // A PC of the machine table logs on with a number and a password: 22's result.
    std::int16_t LogOnAtPc(const std::string& number, const std::string& password) {
        // The number fills bytes 0 to 16 and the password the 15 bytes from 17 on, so the two
        // fields adjoin without overlapping.
        NetPacket request(CmdLogon);
        request.SetText(0, 17, number);
        request.SetText(17, 15, password);
        TestRequester pc(LoopbackAddress(kPc), LoopbackAddress(kServer), netport::Request);
        if (!pc.Connected() || !pc.Send(request.Bytes(), NetPacket::kSize)) return -1;
        // The reply is decoded only once the connection has ended or ten seconds have passed. No
        // connection, a failed send and a reply that does not decode all give -1, so a test sees a
        // wrong result instead of hanging.
        base_testing::WaitUntil([&] { return pc.Ended(); }, std::chrono::seconds(10));
        const auto reply = NetPacket::FromBytes(pc.received.data(), pc.received.size());
        return reply ? reply->NetInt16(0) : -1;
    }
    // Formats the log records from the given row on as number|operation|amount|remark, leaving out
    // cell 1. Starting at the current row count gives an empty list, which is how a test shows
    // that nothing was logged.
    Lines Rows(int from) {
        Lines texts;
        // This overload hides the base class's Rows(), so the count has to be asked for with the
        // class name.
        for (int row = from; row < TillornWithCorvala::Rows(); ++row) {
            const Lines cells = Row(row);
            texts.push_back(cells[0] + "|" + cells[2] + "|" + cells[3] + "|" + cells[4]);
        }
        return texts;
    }
    static GCardHolderRecord Holder(const std::string& number, std::uint8_t type) {
        GCardHolderRecord card;
        card.CardNumber = number;
        card.CardType = type;
        // The validity is counted from the present, so the card stays valid whenever the test
        // runs.
        card.ValidUntil = timekeeping::NowDate() + 30;
        card.Name = "王小二";
        card.CertificateType = "11";
        card.CertificateID = "110101199001011234";
        card.Company = "星河公司";
        card.Country = "中国";
        card.Detail = "常客";
        card.Password = "card88";
        return card;
    }
    // Turns the one-card service on through its double. The server is restarted after the setting
    // is written so that it starts with it. A failing ASSERT_TRUE leaves only this helper; the
    // calling test goes on.
    void OneCardCafe() {
        corvala.Folder().UseGCardDouble();
        corvala.Folder().SetGCardDouble("IsGCard", "1");
        ASSERT_TRUE(corvala.Restart());
    }
};

TEST_F(TillornMembers, ANewMemberIsTypedInWholeAndTheServerDecidesItsNumber) {
    Lines types;
    // The script runs inside ExecuteCommand, while this function's locals are still alive, so it
    // may fill types by reference for the check after the dialog has closed.
    driver.OnNextDialog([&](DialogScript& s) {
        EXPECT_EQ(s.Dialog().GetWindowText(), "新建会员帐户");
        EXPECT_EQ(s.Text(IDC_NEWM_ID), "000001");
        EXPECT_FALSE(s.IsShown(IDC_NEWM_PSWD));
        auto* combo = static_cast<CComboBox*>(s.Control(IDC_NEWM_TYPE));
        for (int i = 0; i < combo->GetCount(); ++i) types.push_back(combo->GetLBText(i));
        EXPECT_FALSE(s.IsEnabled(IDC_NEWM_VALID_DATE));
        EXPECT_EQ(s.Text(IDC_NEWM_PUB), "星河网吧");
        EXPECT_EQ(s.Text(IDC_NEWM_COUNTRY), "中国");
        s.Retype(IDC_NEWM_ID, "77");  // two characters: the server decides
        s.Type(IDC_NEWM_DEPOSIT, "50");
        s.Type(IDC_NEWM_NAME, "李雷");
        s.SelectIndex(IDC_NEWM_CERT_TYPE, 1);
        s.Type(IDC_NEWM_CERT_ID, "S77");
        EXPECT_TRUE(
            ui::SaveWindowPng(s.Dialog().Widget(), OutputFolder() + "/tillorn_new_member.png"));
        s.Click(IDOK);
    });
    // The answer is queued before the command because ExecuteCommand returns only after its
    // dialogs and message boxes are done with.
    driver.AnswerMessageBox(IDOK);
    frame->ExecuteCommand(ID_MEMBER_OPEN);
    // Of the four configured types the first, the normal users, and the empty one are left out,
    // and the time package is added at the end: four entries become three choices.
    EXPECT_EQ(types, (Lines{"会员", "学生会员", "包时间会员"}));
    EXPECT_EQ(Boxes(), (Lines{"Nestiva4收费点|会员开户完成！"}));
    // The deposit of 50 is stored as 500000. The password column is empty because this dialog
    // hides its password field. The certificate chosen by index 1 is stored as the code "15", not
    // as the index or its label.
    EXPECT_EQ(Member("77"), (Lines{"会员", "李雷", "500000", ""}));
    EXPECT_EQ(corvala.Folder().Query("Member.mdb",
                                     "SELECT CertificateType, CertificateID FROM MemTab_Member "
                                     "WHERE MemberID='77'"),
              (std::vector<Lines>{{"15", "S77"}}));
    EXPECT_EQ(Rows(0), (Lines{"77|新建会员|￥50.00|会员，李雷"}));
    EXPECT_EQ(Incomes("77"), Lines{"500000"});

    // The same number again: the server's refusal, nothing logged. No pub: the dialog stays.
    driver.Clear();
    // The first OK is stopped in the dialog by the empty pub, the second reaches the server, which
    // refuses the number. That makes two message boxes, hence the two answers queued below.
    driver.OnNextDialog([](DialogScript& s) {
        s.Retype(IDC_NEWM_ID, "77");
        static_cast<QComboBox*>(s.Control(IDC_NEWM_PUB))->setEditText("");
        s.Click(IDOK);
        EXPECT_TRUE(s.IsOpen());
        static_cast<QComboBox*>(s.Control(IDC_NEWM_PUB))->setEditText("星河网吧");
        s.Click(IDOK);
    });
    driver.AnswerMessageBox(IDOK);
    driver.AnswerMessageBox(IDOK);
    frame->ExecuteCommand(ID_MEMBER_OPEN);
    EXPECT_EQ(Boxes(), (Lines{"Nestiva4收费点|开户网吧必须指定！", "错误|该会员已经存在！"}));
    // Row 0 is the first opening's record, so an empty list from row 1 on proves that the refusal
    // added none.
    EXPECT_EQ(Rows(1), Lines{});

    // Only the normal users' type on the server: the time package alone, its date enabled.
    UserTypes({"普通用户"});
    // The shorter type list takes effect without a restart of the server or a new start of the
    // frame.
    driver.Clear();
    driver.OnNextDialog([](DialogScript& s) {
        EXPECT_EQ(s.Text(IDC_NEWM_TYPE), "包时间会员");
        EXPECT_TRUE(s.IsEnabled(IDC_NEWM_VALID_DATE));
        s.Retype(IDC_NEWM_ID, "0088");
        s.Click(IDOK);
    });
    driver.AnswerMessageBox(IDOK);
    frame->ExecuteCommand(ID_MEMBER_OPEN);
    // Leaving the deposit blank is accepted and stored as a balance of 0.
    EXPECT_EQ(Member("0088"), (Lines{"包时间会员", "", "0", ""}));
}

TEST_F(TillornMembers, StoredValuePasswordDetailsAndCashEachAskTheServerFirst) {
    // The second argument is the member's password; the balance starts at 100 yuan. 7002 is then
    // given an open account, the state in which drawing cash is refused.
    ASSERT_TRUE(corvala.Folder().AddStoredValueMember("7001", "pw1"));
    ASSERT_TRUE(corvala.Folder().AddStoredValueMember("7002", ""));
    ASSERT_EQ(OpenDirectly("7002", "会员", 7, 0), 0);

    // Refused queries stop before the dialog: no such member (5), an open account (7).
    Number("7999");
    driver.AnswerMessageBox(IDOK);
    frame->ExecuteCommand(ID_MEMBER_ADD_RSV);
    Number("7002");
    driver.AnswerMessageBox(IDOK);
    frame->ExecuteCommand(ID_MEMBER_DRAW_CASH);
    Number("7999");
    driver.AnswerMessageBox(IDOK);
    frame->ExecuteCommand(ID_MEMBER_INFO);
    EXPECT_EQ(Boxes(), (Lines{"错误|该会员不存在！", "错误|提现必须先结帐！",
                              "Nestiva4收费点|该会员不存在!"}));
    // Three number dialogs and no others: each command stopped at the server's answer before its
    // own dialog could open. An unexpected dialog would show here even if the message boxes were
    // right.
    EXPECT_EQ(driver.Dialogs(), (Lines{"编号", "编号", "编号"}));

    // Stored value: the balance after it shown as typed.
    driver.Clear();
    Number("7001");
    // The balance after the deposit is worked out while typing: 100 + 20 shows 120.00 before OK is
    // clicked. The server then holds the same sum as 1200000.
    driver.OnNextDialog([](DialogScript& s) {
        EXPECT_EQ(s.Dialog().GetWindowText(), "会员增加储值金");
        EXPECT_EQ(static_cast<QGroupBox*>(s.Control(IDC_MEMBER_GROUP))->title().toStdString(),
                  "会员 7001 韩梅");
        EXPECT_EQ(s.Text(IDC_RSV_BALANCE), "￥100.00");
        s.Type(IDC_RSV_AMOUNT, "20");
        EXPECT_EQ(s.Text(IDC_RSV_AFTER), "￥120.00");
        s.Click(IDOK);
    });
    driver.AnswerMessageBox(IDOK);
    frame->ExecuteCommand(ID_MEMBER_ADD_RSV);
    EXPECT_EQ(Boxes(), (Lines{"Nestiva4收费点|增加储值金完成！"}));
    EXPECT_EQ(Member("7001")[2], "1200000");

    // A stored-value member has no validity to extend (12).
    driver.Clear();
    Number("7001");
    // Here the number is accepted and the extension dialog does open; the refusal comes only after
    // OK, unlike the queries refused above.
    driver.OnNextDialog([](DialogScript& s) {
        s.Type(IDC_EXTEND_AMOUNT, "5");
        s.Click(IDOK);
    });
    driver.AnswerMessageBox(IDOK);
    frame->ExecuteCommand(ID_MEMBER_EXTEND);
    EXPECT_EQ(Boxes(), (Lines{"错误|用户类型错误！"}));

    // The password: two different new ones keep the dialog; the server checks the old one (6).
    driver.Clear();
    // Runs one whole password change with the given old password. Each run raises two boxes: the
    // dialog's own complaint about "new7" against "new8", then the server's verdict once both are
    // "new7". The driver must be cleared between runs so that Boxes() holds just one of them.
    auto change = [this](const std::string& old) {
        Number("7001");
        driver.OnNextDialog([old](DialogScript& s) {
            EXPECT_EQ(static_cast<QGroupBox*>(s.Control(IDC_MEMBER_GROUP))->title().toStdString(),
                      "7001 韩梅");
            s.Type(IDC_PSWD_OLD, old);
            s.Type(IDC_PSWD_NEW, "new7");
            s.Type(IDC_PSWD_NEW2, "new8");
            s.Click(IDOK);
            EXPECT_TRUE(s.IsOpen());
            s.Retype(IDC_PSWD_NEW2, "new7");
            s.Click(IDOK);
        });
        driver.AnswerMessageBox(IDOK);
        driver.AnswerMessageBox(IDOK);
        frame->ExecuteCommand(ID_MEMBER_PSWD);
    };
    change("bad");
    EXPECT_EQ(Boxes(), (Lines{"Nestiva4收费点|新口令验证失败,请重新填写!", "错误|原口令错误！"}));
    // The refused change must leave the stored password as it was; the second run relies on "pw1"
    // still being valid.
    EXPECT_EQ(Member("7001")[3], "pw1");
    driver.Clear();
    change("pw1");
    EXPECT_EQ(Boxes(), (Lines{"Nestiva4收费点|新口令验证失败,请重新填写!",
                              "Nestiva4收费点|更改口令完成！"}));
    EXPECT_EQ(Member("7001")[3], "new7");

    // The details, with the labels' leading blanks.
    driver.Clear();
    Number("7001");
    std::vector<Lines> shown;
    // The list is copied out while the dialog is open, since its controls can't be read after the
    // command has returned.
    driver.OnNextDialog([&](DialogScript& s) {
        EXPECT_EQ(s.Text(IDC_MINFO_TITLE), "7001会员资料");
        auto* list = static_cast<CListCtrl*>(s.Control(IDC_MINFO_LIST));
        for (int i = 0; i < list->GetItemCount(); ++i)
            shown.push_back({list->GetItemText(i, 0), list->GetItemText(i, 1)});
        EXPECT_TRUE(
            ui::SaveWindowPng(s.Dialog().Widget(), OutputFolder() + "/tillorn_member_info.png"));
        s.Click(IDOK);
    });
    frame->ExecuteCommand(ID_MEMBER_INFO);
    // An ASSERT, because the lines below index up to row 11 and a shorter list must end the test
    // here.
    ASSERT_EQ(shown.size(), 12u);
    EXPECT_EQ(shown[0], (Lines{"会员编号：", "7001"}));
    EXPECT_EQ(shown[3], (Lines{"    金额：", "￥120.00"}));
    EXPECT_EQ(shown[4], (Lines{"    姓名：", "韩梅"}));
    EXPECT_EQ(shown[8], (Lines{"  国家名：", ""}));
    EXPECT_EQ(shown[11], (Lines{"    积点：", "0"}));

    // Cash: the password first (a wrong one is the server's 6), then the amount cut to the
    // balance as typed.
    driver.Clear();
    Number("7001");
    // "pw1" was right until the change above replaced it with "new7", so this also shows that the
    // old password no longer works for drawing.
    Password("pw1");
    driver.AnswerMessageBox(IDOK);
    frame->ExecuteCommand(ID_MEMBER_DRAW_CASH);
    EXPECT_EQ(Boxes(), (Lines{"错误|原口令错误！"}));
    driver.Clear();
    Number("7001");
    Password("new7");
    driver.OnNextDialog([](DialogScript& s) {
        EXPECT_EQ(s.Dialog().GetWindowText(), "会员提取现金");
        EXPECT_EQ(static_cast<QGroupBox*>(s.Control(IDC_DRAW_GROUP))->title().toStdString(),
                  "会员 7001");
        EXPECT_EQ(s.Text(IDC_DRAW_BALANCE), "￥120.00");
        // 500 is more than the 120 held, so the field is cut to 120.00 with nothing left and a
        // message box appears during typing. Retyping 30 leaves 90. The first answer queued below
        // belongs to that box, the second to the completion.
        s.Type(IDC_DRAW_AMOUNT, "500");
        EXPECT_EQ(s.Text(IDC_DRAW_AMOUNT), "120.00");
        EXPECT_EQ(s.Text(IDC_DRAW_REST), "￥0.00");
        s.Retype(IDC_DRAW_AMOUNT, "30");
        EXPECT_EQ(s.Text(IDC_DRAW_REST), "￥90.00");
        EXPECT_TRUE(
            ui::SaveWindowPng(s.Dialog().Widget(), OutputFolder() + "/tillorn_draw_cash.png"));
        s.Click(IDOK);
    });
    driver.AnswerMessageBox(IDOK);
    driver.AnswerMessageBox(IDOK);
    frame->ExecuteCommand(ID_MEMBER_DRAW_CASH);
    EXPECT_EQ(Boxes(),
              (Lines{"Nestiva4收费点|提取现金不能多于储值金!", "Nestiva4收费点|提取现金完成！"}));
    // 1200000 less 300000: the retyped 30 was paid out, not the 120 the field was cut to.
    EXPECT_EQ(Member("7001")[2], "900000");

    // Only the four completed operations are logged. The refused queries, the refused extension,
    // the wrong old password and the wrong password for drawing leave no record. Money paid out is
    // shown as negative, and looking up the details is logged with a zero amount.
    EXPECT_EQ(Rows(0), (Lines{"7001|会员增加储值金|￥20.00|韩梅", "7001|修改会员口令|￥0.00|韩梅",
                              "7001|查询会员资料|￥0.00|韩梅", "7001|会员提取现金|￥-30.00|韩梅"}));

    // A server that pays no stored value out (14): refused, nothing logged.
    WritePrivateProfileString("ServerSetting", "AllowRsvToCash", "0",
                              corvala.Folder().CfgPath().c_str());
    ASSERT_TRUE(corvala.Restart());
    driver.Clear();
    Number("7001");
    Password("new7");
    // The setting does not keep the dialog from opening; the amount is typed and sent, and the
    // server refuses it then.
    driver.OnNextDialog([](DialogScript& s) {
        s.Type(IDC_DRAW_AMOUNT, "10");
        s.Click(IDOK);
    });
    driver.AnswerMessageBox(IDOK);
    frame->ExecuteCommand(ID_MEMBER_DRAW_CASH);
    EXPECT_EQ(Boxes(), (Lines{"错误|不允许该操作！"}));
    // The row count, the balance and the cash incomes are each compared with their state before
    // the refusal, so a draw that was booked in just one place would still be found.
    EXPECT_EQ(TillornWithCorvala::Rows(), 4);
    EXPECT_EQ(Member("7001")[2], "900000");
    EXPECT_EQ(Incomes("7001"), (Lines{"200000", "-300000"}));
}

TEST_F(TillornMembers, AnExtensionChargesOnceIntoTheRunningTotal) {
    // With the normal users as the only type, the opening dialog has nothing but the time package
    // to offer, so this member has a validity that can be extended.
    UserTypes({"普通用户"});
    driver.OnNextDialog([](DialogScript& s) {
        s.Retype(IDC_NEWM_ID, "0088");
        s.Click(IDOK);
    });
    driver.AnswerMessageBox(IDOK);
    frame->ExecuteCommand(ID_MEMBER_OPEN);
    ASSERT_EQ(Member("0088")[0], "包时间会员");
    // Read after the opening, so that the difference below covers the extension alone.
    const std::int64_t before = frame->View().CashTotal();
    driver.Clear();
    Number("0088");
    driver.OnNextDialog([](DialogScript& s) {
        EXPECT_EQ(s.Dialog().GetWindowText(), "延长有效期");
        s.Type(IDC_EXTEND_AMOUNT, "15");
        s.Click(IDOK);
    });
    driver.AnswerMessageBox(IDOK);
    frame->ExecuteCommand(ID_MEMBER_EXTEND);
    EXPECT_EQ(Boxes(), (Lines{"Nestiva4收费点|延长有效期完成！"}));
    // A charge added twice would give 30 yuan here instead of 15.
    EXPECT_EQ(frame->View().CashTotal() - before, 15 * kYuan);
    EXPECT_EQ(Rows(1), (Lines{"0088|包时间会员延长有效|￥15.00|"}));
    // The "0" is the opening without a deposit; the extension follows as a single entry of 150000.
    EXPECT_EQ(Incomes("0088"), (Lines{"0", "150000"}));
}

TEST_F(TillornMembers, AnAccountOpenedHereLogsOnWithItsOwnPassword) {
    ASSERT_TRUE(corvala.Folder().AddStoredValueMember("7005", "m123"));
    // Typed: the member types the password (the server checks it), then IDD 203.
    NumberLookup typed;
    // A lookup with just the number set stands for one typed at the counter. The same object
    // serves again below for the check-out.
    typed.number = "7005";
    driver.OnNextDialog([](DialogScript& s) {
        s.Type(IDC_PSWD, "m123");
        s.Click(IDOK);
    });
    driver.OnNextDialog([](DialogScript& s) {
        EXPECT_EQ(s.Dialog().GetWindowText(), "会员用户开户");
        EXPECT_TRUE(
            ui::SaveWindowPng(s.Dialog().Widget(), OutputFolder() + "/tillorn_member_open.png"));
        s.Click(IDOK);
    });
    EXPECT_EQ(ServeNumber(*frame, typed), 0);
    // The password the member typed is now on the open account, which is what the PC's log-on is
    // checked against.
    EXPECT_EQ(Column("7005", "Pswd"), "m123");
    EXPECT_EQ(LogOnAtPc("7005", ""), 3) << "an empty password is refused";
    // The refused attempt comes first, so the successful one also shows that it left the account
    // usable. The account then carries the machine's number.
    EXPECT_TRUE(logon::LoggedOn(LogOnAtPc("7005", "m123")));
    EXPECT_EQ(Column("7005", "MachineID"), "1");

    // Its check-out, IDD 204.
    driver.Clear();
    driver.OnNextDialog([](DialogScript& s) {
        EXPECT_EQ(s.Dialog().GetWindowText(), "会员用户结帐");
        EXPECT_TRUE(ui::SaveWindowPng(s.Dialog().Widget(),
                                      OutputFolder() + "/tillorn_member_check_out.png"));
        s.Click(IDOK);
    });
    // The call is the same as for the opening. Since the account is now open, it leads to the
    // check-out, and no password is asked for.
    EXPECT_EQ(ServeNumber(*frame, typed), 0);
    EXPECT_EQ(Column("7005", "Pswd"), "-") << "checked out";

    // A swiped normal card: the card's password.
    CardRecord card;
    // The account number is the last eight characters of the card text: "ABCD00000061" becomes
    // "00000061". The password comes from the card, so just the opening dialog is scripted.
    card.CardNumber = "ABCD00000061";
    card.CardPassword = "c777";
    card.CardKind = 1;
    card.ReaderStatus = 1;
    driver.Clear();
    driver.OnNextDialog([](DialogScript& s) {
        EXPECT_EQ(s.Dialog().GetWindowText(), "普通用户开户");
        s.Click(IDOK);
    });
    EXPECT_EQ(OnCardMessage(*frame, 5158, card.ToBytes()), 1);
    EXPECT_EQ(Column("00000061", "Pswd"), "c777");
    EXPECT_TRUE(logon::LoggedOn(LogOnAtPc("00000061", "c777")));
}

TEST_F(TillornMembers, AOneCardMembersOpeningCutsTheStoredValueAndRegistersTheHolder) {
    OneCardCafe();
    ASSERT_TRUE(corvala.Folder().AddStoredValueMember("G7001", "card88"));
    Lines lines;
    // The member holds 100 yuan. Asking for 150 from the stored value is cut to 100 and raises the
    // one message box; the 5 in cash is entered on top of it.
    driver.OnNextDialog([&](DialogScript& s) {
        EXPECT_EQ(s.Dialog().GetWindowText(), "一卡通会员用户开户");
        auto* list = static_cast<CListCtrl*>(s.Control(IDC_HOLDER_LIST));
        for (int i = 0; i < list->GetItemCount(); ++i) lines.push_back(list->GetItemText(i, 0));
        s.Retype(IDC_ADV_RSV, "150");
        EXPECT_EQ(s.Text(IDC_ADV_RSV), "100");
        s.Retype(IDC_ADV_CASH, "5");
        EXPECT_TRUE(
            ui::SaveWindowPng(s.Dialog().Widget(), OutputFolder() + "/tillorn_gcard_member.png"));
        s.Click(IDOK);
    });
    driver.AnswerMessageBox(IDOK);
    EXPECT_EQ(OnCardMessage(*frame, 5152, Holder("G7001", 1).ToBytes()), 0);
    EXPECT_EQ(Boxes(), (Lines{"Nestiva4收费点|储值金额不够支付预付款！"}));
    // Compares whole lines, so the blanks after the colons count. The order of the lines in the
    // list is left open.
    const auto has = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(has("会员类型：会员"));
    EXPECT_TRUE(has("剩余金额： ￥100.00"));
    EXPECT_TRUE(has("姓名： 王小二"));
    // The cut amount of 100 reaches the server as 1000000. The log record below shows only the 5
    // yuan in cash.
    EXPECT_EQ(Column("G7001", "AdvPaymentRsv"), "1000000");
    EXPECT_EQ(Column("G7001", "Pswd"), "card88");
    EXPECT_EQ(Rows(0), (Lines{"G7001|开户|￥5.00|会员，成人卡"}));
    // The holder's registration follows the opening (42, no reply awaited).
    Lines registered;
    // The opening returns without waiting for the registration, so the row may not exist yet and a
    // single query could come too early. The last row seen is kept in registered, which lets the
    // check afterwards print what was found if the wait runs out.
    base_testing::WaitUntil([&] {
        const auto rows = corvala.Folder().Query(
            "Control.mdb", "SELECT Name, CertificateID FROM CurTab_Registry WHERE UserID='G7001'");
        if (!rows.empty()) registered = rows[0];
        return registered == Lines{"王小二", "110101199001011234"};
    });
    EXPECT_EQ(registered, (Lines{"王小二", "110101199001011234"}));
}

TEST_F(TillornMembers, ACardBecomesAMemberAfterItsPassword) {
    OneCardCafe();
    // A temporary card is refused and answered 1.
    driver.AnswerMessageBox(IDOK);
    EXPECT_EQ(OnCardMessage(*frame, 5153, Holder("T001", 6).ToBytes()), 1);
    EXPECT_EQ(Boxes(), (Lines{"Nestiva4收费点|对不起，临时卡不能在收费点使用！"}));

    // The card's password, then IDD 279 filled from the card.
    driver.Clear();
    // The wrong password keeps the dialog open and raises a box; the second try closes it. With
    // the completed opening that makes two boxes, in that order.
    driver.OnNextDialog([](DialogScript& s) {
        s.Type(IDC_PSWD, "nope");
        s.Click(IDOK);
        EXPECT_TRUE(s.IsOpen());
        s.Retype(IDC_PSWD, "card88");
        s.Click(IDOK);
    });
    driver.OnNextDialog([](DialogScript& s) {
        EXPECT_EQ(s.Dialog().GetWindowText(), "新建会员");
        EXPECT_EQ(s.Text(IDC_NEWM_ID), "M5153");
        EXPECT_EQ(s.Text(IDC_NEWM_NAME), "王小二");
        EXPECT_EQ(s.Text(IDC_NEWM_CERT_TYPE), "身份证");
        // The password field is shown here, unlike in the typed opening, but masked and read-only.
        auto* password = static_cast<QLineEdit*>(s.Control(IDC_NEWM_PSWD));
        EXPECT_EQ(password->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(password->isReadOnly());
        s.Type(IDC_NEWM_DEPOSIT, "20");
        s.Click(IDOK);
    });
    driver.AnswerMessageBox(IDOK);
    driver.AnswerMessageBox(IDOK);
    EXPECT_EQ(OnCardMessage(*frame, 5153, Holder("M5153", 1).ToBytes()), 0);
    EXPECT_EQ(Boxes(), (Lines{"失败|口令错误，请重新输入！", "Nestiva4收费点|会员开户完成！"}));
    // The deposit of 20 is stored as 200000, and the password column stays empty although the card
    // has a password.
    EXPECT_EQ(Member("M5153"), (Lines{"会员", "王小二", "200000", ""}));
    EXPECT_EQ(Rows(0), (Lines{"M5153|一卡通加为会员|￥20.00|会员，王小二"}));

    // A member card's record: the number as a swipe names it; answered 1.
    CardRecord card;
    // The last eight characters again name the member: "ABCD00005160" becomes "00005160". No
    // deposit is typed, so the balance is 0.
    card.CardNumber = "ABCD00005160";
    card.CardPassword = "pw60";
    card.CardKind = 1;
    card.Name = "李四";
    card.CertificateType = "11";
    driver.Clear();
    Password("pw60");
    driver.OnNextDialog([](DialogScript& s) {
        EXPECT_EQ(s.Text(IDC_NEWM_ID), "00005160");
        s.Click(IDOK);
    });
    driver.AnswerMessageBox(IDOK);
    EXPECT_EQ(OnCardMessage(*frame, 5160, card.ToBytes()), 1);
    EXPECT_EQ(Member("00005160"), (Lines{"会员", "李四", "0", ""}));
}

// The cells of the lookup without money against the server: time-package members and staff,
// typed, swiped to open and to close, and a one-card card's; the question and its caption, the
// pane, the account the server holds (type, kind, password), the log record and the answer.
TEST_F(TillornMembers, TheAccountsWithoutMoneyOpenAndCloseAtTheServerAsTheTableSays) {
    // Needed for the 5152 case near the end of the table; the typed and swiped cases run against
    // the same server.
    OneCardCafe();
    // Adds each member together with its period in the second table. The one whose number begins
    // with G gets an empty password, the other two "tp1".
    for (const char* id : {"8801", "8802", "G8803"})
        ASSERT_TRUE(corvala.Folder().Execute(
            "Member.mdb",
            std::string("INSERT INTO MemTab_Member(MemberID, MemberType, Name, Pswd, OpenDate, "
                        "RemainMoney, PubTitle) VALUES('") +
                id + "', '包时间会员', '包月', '" + (id[0] == 'G' ? "" : "tp1") +
                "', 46000, 0, '网吧');"
                "INSERT INTO MemTab_LimitTm(MemberID, BeginTm, EndTm, Flag) VALUES('" +
                id + "', 46000, 47000, 0)"));
    CardRecord staff;
    staff.CardNumber = "ABCD12345678";
    staff.CardPassword = "st5";
    staff.CardKind = 5;
    staff.ReaderStatus = 1;
    GCardHolderRecord holder = Holder("G8803", 1);
    // Matches the empty password stored for G8803; its case expects no password dialog and an
    // empty password on the account.
    holder.Password = "";
    // One step at the counter: what comes in, the dialogs and message-box answers it uses up, and
    // the state expected afterwards. For a swipe the number is not sent; it only says which
    // account to look up.
    struct Case {
        const char* what;
        std::uintptr_t source;  // 0 typed
        std::string number;
        std::vector<std::function<void(DialogScript&)>> dialogs;
        std::vector<int> answers;
        Lines boxes;
        std::intptr_t returned;
        std::string pane;
        Lines account;  // UserType, card kind, Pswd; empty: none
        Lines rows;     // the records this case appended
    };
    // Makes a dialog script for the given password, so that it can stand in the table. The pointer
    // is captured by value, which holds because only string literals are passed.
    auto password = [](const char* typed) {
        return [typed](DialogScript& s) {
            s.Type(IDC_PSWD, typed);
            s.Click(IDOK);
        };
    };
    // The order matters, as the cases share one server and each starts from the state the last one
    // left. 8801 is opened and then closed by the same typed number; the staff card is opened,
    // swiped to open again, closed, and swiped to close again. The staff card's text
    // "ABCD12345678" gives the account 99945678: 999 and the last five digits.
    const Case cases[] = {
        {"a typed time package with a wrong password",
         0,
         "8802",
         {password("zz")},
         {IDOK},
         {"错误|原口令错误！"},
         0,
         "开户取消！",
         {},
         {}},
        {"a typed time package with its password, yes",
         0,
         "8801",
         {password("tp1")},
         {IDYES},
         {"建立包时间会员帐户|是否建立8801包时间会员帐户？"},
         0,
         "",
         {"包时间会员", "6", "tp1"},
         {"8801|开户|￥0.00|包时间会员帐户"}},
        {"the same closed, yes",
         0,
         "8801",
         {},
         {IDYES},
         {"注销|是否注销“8801”包时间会员帐户？"},
         0,
         "",
         {},
         {"8801|结帐|￥0.00|包时间会员帐户"}},
        {"typed staff, no",
         0,
         "99901",
         {},
         {IDNO},
         {"建立工作人员帐户|是否建立99901工作人员帐户？"},
         0,
         "开户取消！",
         {},
         {}},
        // A staff account (kind 5) keeps neither a kind nor a log-on password at the server.
        {"a staff card swiped to open: its kind's number",
         5158,
         "99945678",
         {},
         {IDYES},
         {"建立工作人员帐户|是否建立99945678工作人员帐户？"},
         1,
         "",
         {"工作人员", "0", ""},
         {"99945678|开户|￥0.00|工作人员帐户"}},
        {"swiped to open again: answered 2, nothing asked",
         5158,
         "99945678",
         {},
         {},
         {},
         2,
         "",
         {"工作人员", "0", ""},
         {}},
        {"swiped to close, yes",
         5159,
         "99945678",
         {},
         {IDYES},
         {"注销|是否注销“99945678”工作人员帐户？"},
         1,
         "",
         {},
         {"99945678|结帐|￥0.00|工作人员帐户"}},
        {"swiped to close again: answered 2", 5159, "99945678", {}, {}, {}, 2, "", {}, {}},
        {"a one-card card's time package: the card's kind, the card type in the remark",
         5152,
         "G8803",
         {},
         {IDYES},
         {"开户|是否建立“G8803”包时间会员帐户？"},
         0,
         "",
         {"包时间会员", "1", ""},
         {"G8803|开户|￥0.00|包时间会员，普通卡"}},
    };
    for (const Case& c : cases) {
        // Names the running case in a failure message, since all cases fail at the same lines.
        SCOPED_TRACE(c.what);
        driver.Clear();
        // Emptied first, so that an expected empty pane means this case wrote nothing there and
        // not that an earlier text was left over.
        frame->SetMessageText("");
        // Counted before the step, so that only the records it appends are compared.
        const int rows = TillornWithCorvala::Rows();
        for (const auto& dialog : c.dialogs) driver.OnNextDialog(dialog);
        for (const int answer : c.answers) driver.AnswerMessageBox(answer);
        std::intptr_t returned = 0;
        if (c.source == 0) {
            NumberLookup typed;
            typed.number = c.number;
            returned = ServeNumber(*frame, typed);
        } else if (c.source == 5152) {
            returned = OnCardMessage(*frame, 5152, holder.ToBytes());
        } else {
            returned = OnCardMessage(*frame, c.source, staff.ToBytes());
        }
        EXPECT_EQ(Boxes(), c.boxes);
        EXPECT_EQ(returned, c.returned);
        EXPECT_EQ(frame->StatusBar()->GetPaneText(0), c.pane);
        Lines account;
        // Without an account Column() gives "-", which std::stoi would reject with an exception,
        // so the account is built only when there is one. The card kind sits above the low eight
        // bits of TimerType: 1536 shifted right by 8 gives 6.
        if (Column(c.number, "UserType") != "-")
            account = {Column(c.number, "UserType"),
                       std::to_string(std::stoi(Column(c.number, "TimerType")) >> 8),
                       Column(c.number, "Pswd")};
        EXPECT_EQ(account, c.account);
        EXPECT_EQ(Rows(rows), c.rows);
    }
    // The swipe's registration: certificate "88", the whole card text.
    EXPECT_EQ(corvala.Folder().Query("Control.mdb",
                                     "SELECT CertificateType, CertificateID FROM "
                                     "CurTab_Registry WHERE UserID='99945678'"),
              (std::vector<Lines>{{"88", "ABCD12345678"}}));
    // A one-card staff card is not served.
    ASSERT_EQ(OpenDirectly("99977", "工作人员", 5, 0), 0);
    driver.Clear();
    driver.AnswerMessageBox(IDOK);
    // The card type passed is 1, the same as for G8803, which was served; so the refusal does not
    // come from the card type.
    EXPECT_EQ(OnCardMessage(*frame, 5152, Holder("99977", 1).ToBytes()), 0);
    EXPECT_EQ(Boxes(), (Lines{"Nestiva4收费点|一卡通卡不支持“工作人员用户”！"}));
}

}  // namespace
