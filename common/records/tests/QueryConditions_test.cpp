// The condition dialogs of the record queries through their real controls: the lists read from
// corvala.cfg, the conditions each dialog leaves in both modes, the toggles and the limits.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "RecordsFixture.h"
#include "clock/clock.h"
#include "common_records/QueryConditionDlgs.h"
#include "common_settings/CorvalaConfig.h"
#include "common_settings/ServerSetting.h"
#include "profile/private_profile.h"
#include "text/ole_date.h"
#include "ui/combo_box.h"
#include "ui/data_exchange.h"
#include "ui/date_time_ctrl.h"
#include "ui/screenshot.h"
#include "ui_testing/ui_test.h"

namespace {

using records_testing::Ole;
using ui_testing::DialogScript;
using Names = std::vector<std::string>;

// 2004-05-20 15:00 in Asia/Shanghai.
constexpr std::time_t kNow = 1085036400;

// A date of 0 means no date condition and is printed as a bare "0", so it stands out from a real
// time in the expected lines.
std::string Date(DATE date) {
    return date == 0 ? "0" : text::FormatDate(date, "%Y-%m-%d %H:%M:%S");
}

// Each dialog's conditions in one line, the shared ones first.
std::string Shared(const CQueryConditionDlg& d) {
    // Gives cafe, begin, end and duty number, so a dialog with none of these set starts its line
    // with "|0|0|0".
    return d.m_strPubTitle + "|" + Date(d.m_BeginDate) + "|" + Date(d.m_EndDate) + "|" +
           std::to_string(d.m_nDutyID);
}
// An untouched dialog prints "|0|0|0|||2": the shared part, two empty texts, and 2 for a balance
// of "all". The two real choices give 0 for equal and 1 for not equal, one less than their place
// in the list.
std::string Described(const CQueryExchangeDutyDlg& d) {
    return Shared(d) + "|" + d.m_strPrincipal + "|" + d.m_strDutyName + "|" +
           std::to_string(d.m_nMoneyBalance);
}
std::string Described(const CQueryCashIncomeDlg& d) {
    return Shared(d) + "|" + std::to_string(d.m_nIncomeType) + "|" +
           std::to_string(d.m_nMoneyBalance);
}
std::string Described(const CQueryEventDlg& d) {
    return Shared(d) + "|" + d.m_strPrincipal + "|" + d.m_strEventName + "|" +
           std::to_string(d.m_nEventLevel);
}
std::string Described(const CQueryBadDebtsDlg& d) { return Shared(d) + "|" + d.m_strReason; }
std::string Described(const CQueryStafferUseHistoryDlg& d) {
    return Shared(d) + "|" + d.m_strUserID;
}
std::string Described(const CQueryUserInfoDlg& d) {
    return Shared(d) + "|" + std::to_string(d.m_nMoneyBalance) + "|" + d.m_strUserType + "|" +
           d.m_strUserID + "|" + d.m_strName + "|" + d.m_strCertificateID;
}
// The settlement prints -1 for "all" and otherwise one less than its place in the list, while the
// event is the place itself, with 0 for "all".
std::string Described(const CQueryMemberRsvSaleDlg& d) {
    return Shared(d) + "|" + d.m_strMemberID + "|" + std::to_string(d.m_nEvent) + "|" +
           std::to_string(d.m_nSettlement);
}
std::string Described(const CQueryRsvConsumeDlg& d) {
    // The two flags stand together without a bar: "11" is by member with cash, "00" neither.
    return Shared(d) + "|" + d.m_strMemberID + "|" + std::to_string(d.m_nSettlement) + "|" +
           std::to_string(d.m_bByMember) + std::to_string(d.m_bIncludeCash);
}
std::string Described(const CQueryGoodsSaleDlg& d) {
    return Shared(d) + "|" + d.m_strCommodityName + "|" + std::to_string(d.m_nPaymentMode);
}

// Reads the drop-down list from top to bottom, so the tests check the order of the entries as well
// as their texts.
Names Entries(DialogScript& script, int id) {
    auto* combo = static_cast<CComboBox*>(script.Control(id));
    Names entries;
    for (int i = 0; i < combo->GetCount(); ++i) entries.push_back(combo->GetLBText(i));
    return entries;
}

void TypeInCombo(DialogScript& script, int id, const std::string& text) {
    // The box may already hold an entry such as 全部. It is emptied first, or the typed text would
    // be joined to it.
    static_cast<QComboBox*>(script.Control(id))->lineEdit()->clear();
    script.Type(id, text);
}

void SetDates(DialogScript& script, const char* from, const char* to) {
    // The dialogs open with the dates ignored, so this one click switches them on. It is a toggle:
    // a second call in the same dialog would switch them off again.
    script.Click(IDC_QUERY_IGNORE_DATE);
    static_cast<CDateTimeCtrl*>(script.Control(IDC_QUERY_BEGIN))->SetTime(Ole(from));
    static_cast<CDateTimeCtrl*>(script.Control(IDC_QUERY_END))->SetTime(Ole(to));
}

// Gives each test a fixed time and a settings file path of its own. The file does not exist until
// a test calls WriteSettings, and each dialog is built from source, so settings have to be written
// before the dialog is made.
class QueryConditions : public ui_testing::UiTest {
protected:
    QueryConditions() {
        timekeeping::FixClock(kNow);
        source.cfgPath = folder.PathOf("corvala.cfg");
    }
    void WriteSettings(const std::function<void(profile::ProfileBatch&)>& write) {
        profile::ProfileBatch batch;
        write(batch);
        // A failed ASSERT returns only from this helper; the test that called it goes on, already
        // marked as failed.
        ASSERT_TRUE(batch.Commit(source.cfgPath.c_str()));
    }
    static void List(profile::ProfileBatch& batch, const std::string& section, const Names& names) {
        // Writes the layout the dialogs read: a Count and then keys numbered from 0. Two duties
        // give Count=2, Duty0 and Duty1 in the section Duty. Empty names are counted and written
        // too.
        batch.WriteString(section, "Count", std::to_string(names.size()));
        for (std::size_t i = 0; i < names.size(); ++i)
            batch.WriteString(section, section + std::to_string(i), names[i]);
    }
    // The dialog run with the script; its conditions when it closed with IDOK, else "cancelled".
    template <class Dialog>
    std::string Run(const std::function<void(DialogScript&)>& script) {
        Dialog dialog(source);
        // Registered before DoModal, because DoModal does not return until the dialog closes and
        // the script has to run inside it. IDOK is clicked after the script's own steps, so a
        // script only sets conditions.
        driver.OnNextDialog([&](DialogScript& s) {
            script(s);
            s.Click(IDOK);
        });
        if (dialog.DoModal() != IDOK) return "cancelled";
        return Described(dialog);
    }

    testing_support::ProgramFolder folder;
    QueryDialogSource source;
};

TEST_F(QueryConditions, TheListsComeFromTheSettingsFileAfterAllInTheirOrder) {
    WriteSettings([](profile::ProfileBatch& batch) {
        // The empty name in the middle must be dropped without ending the list: the entry after it
        // is still expected.
        List(batch, "PubTitle", {"一号店", "", "二号店"});
        List(batch, "Principal", {"张三", "", "李四"});
        List(batch, "Duty", {"早班", "中班"});
        List(batch, "BadDebts", {"跑单", "欠费"});
        // Written by hand and not through List, because the entries are encoded records and not
        // plain names. The loop writes records 0 and 2 and leaves number 1 for the damaged one.
        batch.WriteString("UserType", "Count", "3");
        for (int i : {0, 2}) {
            UserTypeItem item;
            item.Name = i == 0 ? "普通用户" : "会员";
            WriteRecord(batch, "UserType", ("UserType" + std::to_string(i)).c_str(), item);
        }
        // A record whose checksum is wrong is left out.
        batch.WriteString("UserType", "UserType1", "C6D5CDA8D3C3BBA700000000000000000000000000FF");
    });
    Names pubs, principals, duties, reasons, types, balance;
    // The script only reads and clicks no button. The dialog still ends after it, so DoModal
    // returns and the texts can be checked outside.
    driver.OnNextDialog([&](DialogScript& s) {
        pubs = Entries(s, IDC_QUERY_PUB_TITLE);
        principals = Entries(s, IDC_QUERY_PRINCIPAL);
        duties = Entries(s, IDC_QUERY_DUTY_NAME);
        balance = Entries(s, IDC_QUERY_MONEY_BALANCE);
    });
    CQueryExchangeDutyDlg(source).DoModal();
    EXPECT_EQ(pubs, (Names{"全部", "一号店", "二号店"}));
    EXPECT_EQ(principals, (Names{"全部", "张三", "李四"}));
    EXPECT_EQ(duties, (Names{"全部", "早班", "中班"}));
    // The balance entries are the dialog's own and not from the settings file; the user details
    // dialog further down words them differently.
    EXPECT_EQ(balance, (Names{"全部", "“点得现金”等于“应留存款”", "“点得现金”不等于“应留存款”"}));
    driver.OnNextDialog([&](DialogScript& s) { reasons = Entries(s, IDC_QUERY_REASON); });
    CQueryBadDebtsDlg(source).DoModal();
    EXPECT_EQ(reasons, (Names{"全部", "跑单", "欠费"}));
    driver.OnNextDialog([&](DialogScript& s) { types = Entries(s, IDC_QUERY_USER_TYPE); });
    CQueryUserInfoDlg(source).DoModal();
    EXPECT_EQ(types, (Names{"全部", "普通用户", "会员"}));

    // The local flavour offers its own cafe only, cut to the 30 bytes the records keep.
    source.localPubTitle = "一二三四五六七八九十一二三四五六";
    driver.OnNextDialog([&](DialogScript& s) {
        pubs = Entries(s, IDC_QUERY_PUB_TITLE);
        balance = Entries(s, IDC_QUERY_MONEY_BALANCE);
    });
    CQueryUserInfoDlg(source).DoModal();
    EXPECT_EQ(pubs, (Names{"全部", "一二三四五六七八九十一二三四五"}));
    EXPECT_EQ(balance, (Names{"全部", "“实收”等于“应收”", "“实收”不等于“应收”"}));
}

// In each case the settings lack something different, and both lists must still open with 全部 as
// their only entry, without an error.
TEST_F(QueryConditions, AMissingFileSectionOrCountGivesAllAlone) {
    const struct {
        const char* name;
        std::function<void(profile::ProfileBatch&)> write;
    } cases[] = {
        {"no file", nullptr},
        {"no section", [](profile::ProfileBatch& b) { b.WriteString("Duty", "Count", "1"); }},
        {"no count",
         [](profile::ProfileBatch& b) { b.WriteString("Principal", "Principal0", "张三"); }},
        {"count 0", [](profile::ProfileBatch& b) { List(b, "Principal", {}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a file, so nothing from the case before remains. Removing a
        // file that is not there is no error.
        std::filesystem::remove(source.cfgPath);
        // The first case has no write function, which leaves the file missing.
        if (c.write) WriteSettings(c.write);
        Names pubs, principals;
        driver.OnNextDialog([&](DialogScript& s) {
            pubs = Entries(s, IDC_QUERY_PUB_TITLE);
            principals = Entries(s, IDC_QUERY_PRINCIPAL);
        });
        CQueryEventDlg(source).DoModal();
        EXPECT_EQ(pubs, Names{"全部"});
        EXPECT_EQ(principals, Names{"全部"});
    }
}

// Each dialog: untouched ("all"), conditions picked and typed, the duty number.
TEST_F(QueryConditions, EachDialogLeavesItsConditionsInBothModes) {
    WriteSettings([](profile::ProfileBatch& batch) {
        List(batch, "PubTitle", {"一号店", "二号店"});
        List(batch, "Principal", {"张三"});
        List(batch, "Duty", {"早班"});
        List(batch, "BadDebts", {"跑单"});
    });
    const std::string day = "2004-05-20 00:00:00|2004-05-20 23:59:59";
    // Builds a script step for the duty mode. The click has to come before the typing, since the
    // number box is disabled until the mode is on and would take no keys.
    auto byDuty = [](const char* number) {
        return [number](DialogScript& s) {
            s.Click(IDC_QUERY_BY_DUTY_ID);
            s.Type(IDC_QUERY_DUTY_ID, number);
        };
    };
    // Each case runs a dialog of its own and compares one printed line. Together they show which
    // conditions a mode keeps: by duty number, the cafe, dates and picked choices fall back to
    // "all", while plain edit boxes keep their text.
    const struct {
        const char* name;
        std::function<std::string()> run;
        std::string expected;
    } cases[] = {
        {"hand-over, all", [&] { return Run<CQueryExchangeDutyDlg>([](DialogScript&) {}); },
         "|0|0|0|||2"},
        {"hand-over, by conditions",
         [&] {
             return Run<CQueryExchangeDutyDlg>([](DialogScript& s) {
                 s.SelectIndex(IDC_QUERY_PUB_TITLE, 2);
                 // The times of day are given on purpose: 10:00 and 08:00 must widen to the start
                 // of the first day and the last second of the last.
                 SetDates(s, "2004-05-01 10:00", "2004-05-20 08:00");
                 // 王五 is not in the settings; a typed principal is accepted without being in the
                 // list.
                 TypeInCombo(s, IDC_QUERY_PRINCIPAL, "王五");
                 s.SelectIndex(IDC_QUERY_DUTY_NAME, 1);
                 s.SelectIndex(IDC_QUERY_MONEY_BALANCE, 2);
             });
         },
         "二号店|2004-05-01 00:00:00|2004-05-20 23:59:59|0|王五|早班|1"},
        {"hand-over, by duty",
         [&] {
             return Run<CQueryExchangeDutyDlg>([&](DialogScript& s) {
                 // Picked before the switch to duty mode and expected to be gone: the line shows
                 // no cafe and the balance 2, as if untouched.
                 s.SelectIndex(IDC_QUERY_PUB_TITLE, 1);
                 s.SelectIndex(IDC_QUERY_MONEY_BALANCE, 1);
                 byDuty("1083371400")(s);
             });
         },
         "|0|0|1083371400|||2"},
        {"cash income, by conditions",
         [&] {
             return Run<CQueryCashIncomeDlg>([](DialogScript& s) {
                 // The same day at both ends must cover that whole day, from 00:00:00 to 23:59:59.
                 SetDates(s, "2004-05-20 00:00", "2004-05-20 00:00");
                 s.SelectIndex(IDC_QUERY_INCOME_TYPE, 8);
                 s.SelectIndex(IDC_QUERY_MONEY_BALANCE, 1);
             });
         },
         "|" + day + "|0|8|0"},
        {"cash income, by duty", [&] { return Run<CQueryCashIncomeDlg>(byDuty("7")); },
         "|0|0|7|0|2"},
        {"events, by conditions",
         [&] {
             return Run<CQueryEventDlg>([](DialogScript& s) {
                 s.SelectIndex(IDC_QUERY_PRINCIPAL, 1);
                 s.Type(IDC_QUERY_EVENT_LEVEL, "3");
             });
         },
         "|0|0|0|张三||3"},
        {"events, by duty",
         [&] {
             return Run<CQueryEventDlg>([&](DialogScript& s) {
                 // The level typed before the switch is dropped and comes out as 0, although it is
                 // an edit box.
                 s.Type(IDC_QUERY_EVENT_LEVEL, "3");
                 byDuty("12")(s);
             });
         },
         "|0|0|12|||0"},
        {"bad debts, typed reason",
         [&] {
             return Run<CQueryBadDebtsDlg>(
                 [](DialogScript& s) { TypeInCombo(s, IDC_QUERY_REASON, "逃单"); });
         },
         "|0|0|0|逃单"},
        {"bad debts, 全部 typed back",
         [&] {
             // The word for "all" typed by hand must mean no condition, just like the entry picked
             // from the list, and not a reason with that text.
             return Run<CQueryBadDebtsDlg>(
                 [](DialogScript& s) { TypeInCombo(s, IDC_QUERY_REASON, "全部"); });
         },
         "|0|0|0|"},
        {"staff use, by duty keeps the number typed",
         [&] {
             return Run<CQueryStafferUseHistoryDlg>([&](DialogScript& s) {
                 s.Type(IDC_QUERY_USER_ID, "S01");
                 // Duty mode with nothing typed: the duty number comes out as 0 and the dialog
                 // still closes with IDOK.
                 byDuty("")(s);
             });
         },
         "|0|0|0|S01"},
        {"user details, by conditions",
         [&] {
             return Run<CQueryUserInfoDlg>([](DialogScript& s) {
                 s.SelectIndex(IDC_QUERY_MONEY_BALANCE, 1);
                 TypeInCombo(s, IDC_QUERY_USER_TYPE, "会员");
                 s.Type(IDC_QUERY_USER_ID, "001");
                 s.Type(IDC_QUERY_NAME, "李四");
                 s.Type(IDC_QUERY_CERTIFICATE_ID, "110");
             });
         },
         "|0|0|0|0|会员|001|李四|110"},
        {"user details, by duty keeps the plain edits",
         [&] {
             return Run<CQueryUserInfoDlg>([&](DialogScript& s) {
                 // The user type is a combo box and is dropped in duty mode; the name below it is
                 // a plain edit and stays.
                 TypeInCombo(s, IDC_QUERY_USER_TYPE, "会员");
                 s.Type(IDC_QUERY_NAME, "李四");
                 byDuty("99")(s);
             });
         },
         "|0|0|99|2|||李四|"},
        {"stored-value sales, by conditions",
         [&] {
             return Run<CQueryMemberRsvSaleDlg>([](DialogScript& s) {
                 // The box takes digits only: the letter is lost and "123" remains.
                 s.Type(IDC_QUERY_MEMBER_ID, "12a3");
                 s.SelectIndex(IDC_QUERY_EVENT, 4);
                 s.SelectIndex(IDC_QUERY_SETTLEMENT, 1);
             });
         },
         "|0|0|0|123|4|0"},
        {"stored-value sales, by duty",
         [&] {
             return Run<CQueryMemberRsvSaleDlg>([&](DialogScript& s) {
                 s.Type(IDC_QUERY_MEMBER_ID, "123");
                 s.SelectIndex(IDC_QUERY_SETTLEMENT, 2);
                 byDuty("5")(s);
             });
         },
         "|0|0|5|123|0|-1"},
        {"stored-value consumption, by member with cash",
         [&] {
             return Run<CQueryRsvConsumeDlg>([](DialogScript& s) {
                 // Has to come before the next click, because the cash box is enabled only while
                 // the by-member box is ticked.
                 s.Click(IDC_QUERY_BY_MEMBER);
                 s.Click(IDC_QUERY_INCLUDE_CASH);
                 s.SelectIndex(IDC_QUERY_SETTLEMENT, 2);
             });
         },
         "|0|0|0||1|11"},
        {"stored-value consumption, by duty lists single records",
         [&] {
             return Run<CQueryRsvConsumeDlg>([&](DialogScript& s) {
                 // Ticked before the switch, yet both flags are expected as 0, and the settlement
                 // as -1 for "all".
                 s.Click(IDC_QUERY_BY_MEMBER);
                 byDuty("5")(s);
             });
         },
         "|0|0|5||-1|00"},
        {"goods sales, by conditions",
         [&] {
             return Run<CQueryGoodsSaleDlg>([](DialogScript& s) {
                 TypeInCombo(s, IDC_QUERY_PUB_TITLE, "三号店");
                 TypeInCombo(s, IDC_QUERY_COMMODITY_NAME, "可乐");
                 s.SelectIndex(IDC_QUERY_PAYMENT_MODE, 4);
             });
         },
         "三号店|0|0|0|可乐|4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.run(), c.expected);
        // None of these inputs may bring up a notice; a refused value would show here as well as
        // in the compared line.
        EXPECT_TRUE(driver.MessageBoxes().empty());
        driver.Clear();
    }
}

// Walks one dialog through its toggles and notes the enabled controls after each step, to be
// compared with the expected table at the end. The steps build on each other, so their order
// matters.
TEST_F(QueryConditions, TheTogglesEnableTheControlsOfTheirMode) {
    struct State {
        // The member principal stands for the member number and the settlement together, and begin
        // for both date boxes; each is true only if both controls are enabled.
        bool begin, pub, ignore, principal, duty, byMember, includeCash;
        bool operator==(const State&) const = default;
    };
    auto state = [](DialogScript& s) {
        return State{s.IsEnabled(IDC_QUERY_BEGIN) && s.IsEnabled(IDC_QUERY_END),
                     s.IsEnabled(IDC_QUERY_PUB_TITLE),
                     s.IsEnabled(IDC_QUERY_IGNORE_DATE),
                     s.IsEnabled(IDC_QUERY_MEMBER_ID) && s.IsEnabled(IDC_QUERY_SETTLEMENT),
                     s.IsEnabled(IDC_QUERY_DUTY_ID),
                     s.IsEnabled(IDC_QUERY_BY_MEMBER),
                     s.IsEnabled(IDC_QUERY_INCLUDE_CASH)};
    };
    std::vector<State> seen;
    std::vector<bool> focus;
    CQueryRsvConsumeDlg dialog(source);
    driver.OnNextDialog([&](DialogScript& s) {
        QWidget* const member = s.Control(IDC_QUERY_MEMBER_ID);
        focus.push_back(s.Dialog().Dialog()->focusWidget() == member);
        seen.push_back(state(s));  // opened: dates ignored
        s.Click(IDC_QUERY_IGNORE_DATE);
        seen.push_back(state(s));  // dates on
        s.Click(IDC_QUERY_BY_MEMBER);
        seen.push_back(state(s));  // 1028 follows 1081
        // Duty mode disables the cafe, the dates, the ignore box, the member number and the
        // settlement, and moves the focus to the number box.
        s.Click(IDC_QUERY_BY_DUTY_ID);
        focus.push_back(s.Dialog().Dialog()->focusWidget() == s.Control(IDC_QUERY_DUTY_ID));
        seen.push_back(state(s));  // duty mode: 1081 and 1028 stay
        // Leaving duty mode brings the dates back enabled, because they were switched on before
        // it, and puts the focus on the cafe.
        s.Click(IDC_QUERY_BY_DUTY_ID);
        focus.push_back(s.Dialog().Dialog()->focusWidget() == s.Control(IDC_QUERY_PUB_TITLE));
        seen.push_back(state(s));  // back: the dates as 1032 says
        // Ignores the dates, then goes into duty mode and out again. The date boxes must now stay
        // disabled, so coming back does not simply enable everything.
        s.Click(IDC_QUERY_IGNORE_DATE);
        s.Click(IDC_QUERY_BY_DUTY_ID);
        s.Click(IDC_QUERY_BY_DUTY_ID);
        seen.push_back(state(s));  // back with dates ignored
        s.Click(IDC_QUERY_INCLUDE_CASH);
        s.Click(IDC_QUERY_BY_MEMBER);
        seen.push_back(state(s));  // 1028 disabled, its tick kept
        // The last entry of this vector is not about the focus: it records that the cash box is
        // still ticked after being disabled.
        focus.push_back(static_cast<QCheckBox*>(s.Control(IDC_QUERY_INCLUDE_CASH))->isChecked());
    });
    dialog.DoModal();
    const std::vector<State> expected = {
        {false, true, true, true, false, true, false},
        {true, true, true, true, false, true, false},
        {true, true, true, true, false, true, true},
        {false, false, false, false, true, true, true},
        {true, true, true, true, false, true, true},
        {false, true, true, true, false, true, true},
        {false, true, true, true, false, true, false},
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(focus, (std::vector<bool>{true, true, true, true}));
}

// Types one character or digit more than each box may hold and checks what remains, then tries to
// close with a number that is too large for the duty field.
TEST_F(QueryConditions, TextsAreLimitedInGbkBytesAndADutyNumberBeyondTheRangeIsRefused) {
    std::string name, certificate, principal, duty;
    bool open = false;
    CQueryUserInfoDlg users(source);
    driver.OnNextDialog([&](DialogScript& s) {
        // Six characters are twelve GBK bytes; the box stops at ten, which leaves five characters.
        s.Type(IDC_QUERY_NAME, "一二三四五六");
        // Nineteen digits, of which eighteen are kept.
        s.Type(IDC_QUERY_CERTIFICATE_ID, "1101011980010100112");
        s.Type(IDC_QUERY_DUTY_ID, "x");  // disabled: nothing arrives
        name = s.Text(IDC_QUERY_NAME);
        certificate = s.Text(IDC_QUERY_CERTIFICATE_ID);
        s.Click(IDC_QUERY_BY_DUTY_ID);
        // Eleven digits are typed and ten fit. The remaining 2147483648 is one above the largest
        // 32-bit signed value, so the length limit lets it through and the range check has to
        // refuse it.
        s.Type(IDC_QUERY_DUTY_ID, "21474836489");
        duty = s.Text(IDC_QUERY_DUTY_ID);
        // The answer is set before the click, because the notice opens while IDOK is being handled
        // and waits for one.
        driver.AnswerMessageBox(IDOK);
        s.Click(IDOK);
        open = s.IsOpen();
    });
    // The refused IDOK left the dialog open, so it ends as cancelled once the script is over.
    EXPECT_EQ(users.DoModal(), IDCANCEL);
    EXPECT_EQ(name, "一二三四五");
    EXPECT_EQ(certificate, "110101198001010011");
    EXPECT_EQ(duty, "2147483648");
    EXPECT_TRUE(open);
    // ASSERT and not EXPECT, since the next line reads the first box and must not run on an empty
    // list.
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, ui::NoticeEnterInteger());
    driver.Clear();

    CQueryExchangeDutyDlg duties(source);
    driver.OnNextDialog([&](DialogScript& s) {
        // Nine characters are eighteen bytes; sixteen are kept, so the limit holds for text typed
        // into a combo box as well.
        TypeInCombo(s, IDC_QUERY_PRINCIPAL, "一二三四五六七八九");
        principal = s.Text(IDC_QUERY_PRINCIPAL);
    });
    duties.DoModal();
    EXPECT_EQ(principal, "一二三四五六七八");
}

// Opens each dialog untouched and saves its picture for viewing. The test fails only if a picture
// cannot be saved; nothing is compared with an earlier one.
TEST_F(QueryConditions, ScreenshotsOfTheNineDialogs) {
    const std::string out = OutputFolder();
    auto snap = [&](CQueryConditionDlg& dialog, const char* file) {
        // The file name is captured by value and the rest by reference; the references stay valid
        // because the script runs inside DoModal, before snap returns.
        driver.OnNextDialog([&, file](DialogScript& s) {
            EXPECT_TRUE(ui::SaveWindowPng(s.Dialog().Dialog(), out + "/" + file));
        });
        dialog.DoModal();
    };
    CQueryExchangeDutyDlg d1(source);
    snap(d1, "query-142.png");
    CQueryCashIncomeDlg d2(source);
    snap(d2, "query-140.png");
    CQueryEventDlg d3(source);
    snap(d3, "query-143.png");
    CQueryBadDebtsDlg d4(source);
    snap(d4, "query-139.png");
    CQueryStafferUseHistoryDlg d5(source);
    snap(d5, "query-144.png");
    CQueryUserInfoDlg d6(source);
    snap(d6, "query-141.png");
    CQueryMemberRsvSaleDlg d7(source);
    snap(d7, "query-161.png");
    CQueryRsvConsumeDlg d8(source);
    snap(d8, "query-162.png");
    CQueryGoodsSaleDlg d9(source);
    snap(d9, "query-163.png");
}

}  // namespace
