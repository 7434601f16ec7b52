// The settings sheet and its server parameters page, driven through their real controls on a
// program folder of their own; corvala.cfg and price.cfg are compared byte for byte.
#include <QAbstractButton>
#include <QDialog>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CClientSettingPage.h"
#include "CLimitTmMachineList.h"
#include "CServerContext.h"
#include "CSettingSheet.h"
#include "ItemDialogs.h"
#include "base_testing/local_time.h"
#include "clock/clock.h"
#include "com/activation.h"
#include "common_members/CMemberDotRule.h"
#include "common_members/CRsvLargressList.h"
#include "common_settings/CorvalaConfig.h"
#include "common_testing/InstalledFolder.h"
#include "profile/private_profile.h"
#include "ui/combo_box.h"
#include "ui/list_ctrl.h"
#include "ui/screenshot.h"
#include "ui_testing/ui_test.h"

namespace {

using ui_testing::DialogScript;

std::time_t FixedStart() { return base_testing::LocalTime(2026, 12, 21, 10); }

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The controls of the sheet's shown page: pages share control ids.
DialogScript Page(DialogScript& sheet) {
    return DialogScript(*static_cast<CPropertySheet&>(sheet.Dialog()).GetActivePage());
}

void SelectRow(DialogScript& page, int id, int row) {
    static_cast<CListCtrl*>(page.Control(id))->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
}

void SelectText(DialogScript& page, int id, int row) {
    auto* list = static_cast<QListWidget*>(page.Control(id));
    list->setCurrentRow(row);
}

class SettingsSheet : public ui_testing::UiTest {
protected:
    void SetUp() override {
        ui::SetProgramTitle("Nestiva4 服务版");
        context.Load();
        ASSERT_EQ(context.DatabasesOpen, 1);
    }
    std::string Cfg() const { return Bytes(folder.CfgPath()); }
    std::string Price() const { return Bytes(folder.PathOf("price.cfg")); }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& box : driver.MessageBoxes()) texts.push_back(box.text);
        return texts;
    }
    SettingsFrame Frame() {
        return {[this] { ++starts; }, [this] { ++stops; }, dotRule, largress, limitTm};
    }
    int Run(std::function<void(DialogScript&)> script) {
        CSettingSheet sheet(context, Frame());
        driver.OnNextDialog(std::move(script));
        return static_cast<int>(sheet.DoModal());
    }
    ServerSettingRecord StoredServerSetting() const {
        return *CorvalaConfig(folder.CfgPath())
                    .ReadRecord<ServerSettingRecord>("ServerSetting", "ServerSetting");
    }
    std::string Read(const char* section, const char* key) const {
        return GetPrivateProfileString(section, key, "<none>", 300, folder.CfgPath().c_str());
    }

    timekeeping::ClockGuard clock{FixedStart()};
    process_testing::InstalledFolder folder;
    CServerContext context{folder.Path()};
    CMemberDotRule dotRule{folder.CfgPath()};
    CRsvLargressList largress{folder.CfgPath()};
    CLimitTmMachineList limitTm{folder.CfgPath()};
    int starts = 0, stops = 0;
};

TEST_F(SettingsSheet, ApplyOnTheServerTabKeepsTheAttendantPasswordAndLanBoundWhichOkStores) {
    context.ServerSetting.AttendantPswd = "old";
    context.LANCode = "010";
    context.SaveServerSetting();
    const std::string price = Price();
    std::string afterApply;
    bool applyEnabled = false;
    Run([&](DialogScript& sheet) {
        DialogScript page = Page(sheet);
        page.Retype(IDC_ATTENDANT_PSWD, "new");
        page.Retype(IDC_LAN_CODE, "020");
        applyEnabled = sheet.IsEnabled(ID_APPLY_NOW);
        page.Retype(IDC_PUB_TITLE, "星光网吧");
        sheet.Click(ID_APPLY_NOW);
        afterApply = Cfg();
        ui::SaveWindowPng(sheet.Dialog().Dialog(), OutputFolder() + "/server-settings-page.png");
        sheet.Click(IDOK);
    });
    EXPECT_FALSE(applyEnabled) << "the attendant password and the LAN bound do not mark the page";
    // Apply: the title, not the attendant password nor the bound.
    {
        const std::string path = folder.PathOf("applied.cfg");
        std::ofstream(path, std::ios::binary) << afterApply;
        CorvalaConfig applied(path);
        const auto record =
            applied.ReadRecord<ServerSettingRecord>("ServerSetting", "ServerSetting");
        ASSERT_TRUE(record);
        EXPECT_EQ(record->PubTitle, "星光网吧");
        EXPECT_EQ(record->AttendantPswd, "old");
        EXPECT_EQ(applied.ReadText("ServerSetting", "LANCode", "", 3), "010");
    }
    EXPECT_EQ(StoredServerSetting().AttendantPswd, "new");
    EXPECT_EQ(Read("ServerSetting", "LANCode"), "020");
    EXPECT_EQ(Price(), price) << "the price tab was never shown";
}

TEST_F(SettingsSheet, CancelAfterApplyKeepsWhatApplyStoredAndDropsTheRest) {
    Run([&](DialogScript& sheet) {
        DialogScript page = Page(sheet);
        page.Retype(IDC_PUB_TITLE, "一号");
        sheet.Click(ID_APPLY_NOW);
        page.Retype(IDC_PUB_TITLE, "二号");
        sheet.Click(IDCANCEL);
    });
    EXPECT_EQ(StoredServerSetting().PubTitle, "一号");
}

TEST_F(SettingsSheet, TheSevenListSectionsAreWrittenInListOrder) {
    Run([&](DialogScript& sheet) {
        DialogScript page = Page(sheet);
        driver.OnNextDialog([](DialogScript& d) {
            d.Type(IDC_ITEM_NAME, "学生");
            d.Click(IDOK);
        });
        page.Click(IDC_ADD_USER_TYPE);
        driver.OnNextDialog([](DialogScript& d) {
            d.Type(IDC_ITEM_NAME, "高配");
            d.Retype(IDC_ITEM_CODE, "3");
            d.Click(IDOK);
        });
        page.Click(IDC_ADD_MACHINE_TYPE);
        driver.OnNextDialog([](DialogScript& d) {
            d.Type(IDC_ITEM_TEXT, "夜班");
            d.Click(IDOK);
        });
        page.Click(IDC_ADD_DUTY);
        for (int id : {IDC_MSG_LIST, IDC_BAD_DEBTS_LIST}) {
            while (static_cast<QListWidget*>(page.Control(id))->count() > 0) {
                SelectText(page, id, 0);
                page.Click(id == IDC_MSG_LIST ? IDC_REMOVE_MSG : IDC_REMOVE_BAD_DEBTS);
            }
        }
        sheet.Click(IDOK);
    });
    EXPECT_TRUE(Texts().empty());
    CorvalaConfig file(folder.CfgPath());
    EXPECT_EQ(Read("UserType", "Count"), "2");
    EXPECT_EQ(file.ReadRecord<UserTypeItem>("UserType", "UserType1")->Name, "学生");
    EXPECT_EQ(Read("UserType", "UserType1"), "D1A7C9FA00000000000000000000000000000000003B")
        << "name, NUL padding and the empty 4-byte text, then the checksum";
    const auto machine = file.ReadRecord<MachineTypeItem>("MachineType", "MachineType1");
    EXPECT_EQ(machine->Name, "高配");
    EXPECT_EQ(machine->Code, 3);
    EXPECT_EQ(Read("Duty", "Count"), "4");
    EXPECT_EQ(Read("Duty", "Duty3"), "夜班");
    EXPECT_EQ(Read("Msg", "Count"), "0");
    EXPECT_EQ(Read("BadDebts", "Count"), "0");
}

TEST_F(SettingsSheet, TheListRefusalsNameTheirReason) {
    const std::string before = Cfg();
    Run([&](DialogScript& sheet) {
        DialogScript page = Page(sheet);
        // Checked against the file, not the rows: the built-in type is stored.
        driver.OnNextDialog([](DialogScript& d) {
            d.Type(IDC_ITEM_NAME, "普通用户");
            d.Click(IDOK);
        });
        driver.AnswerMessageBox(IDOK);
        page.Click(IDC_ADD_USER_TYPE);
        // A new name with a stored code.
        driver.OnNextDialog([](DialogScript& d) {
            d.Type(IDC_ITEM_NAME, "新机型");
            d.Click(IDOK);
        });
        driver.AnswerMessageBox(IDOK);
        page.Click(IDC_ADD_MACHINE_TYPE);
        driver.AnswerMessageBox(IDOK);
        page.Click(IDC_REMOVE_USER_TYPE);
        SelectRow(page, IDC_USER_TYPE_LIST, 0);
        driver.AnswerMessageBox(IDOK);
        page.Click(IDC_REMOVE_USER_TYPE);
        SelectRow(page, IDC_MACHINE_TYPE_LIST, 0);
        driver.AnswerMessageBox(IDOK);
        page.Click(IDC_REMOVE_MACHINE_TYPE);
        auto* duties = static_cast<QListWidget*>(page.Control(IDC_DUTY_LIST));
        while (duties->count() > 1) {
            SelectText(page, IDC_DUTY_LIST, 0);
            page.Click(IDC_REMOVE_DUTY);
        }
        SelectText(page, IDC_DUTY_LIST, 0);
        driver.AnswerMessageBox(IDOK);
        page.Click(IDC_REMOVE_DUTY);
        sheet.Click(IDCANCEL);
    });
    EXPECT_EQ(Texts(), (std::vector<std::string>{
                           "添加用户类型与已有的用户类型有冲突！",
                           "添加机器类型的名称或编码与已有的用户类型有冲突！",
                           "请先选择删除的项目！",
                           "“普通用户”为内置类型，不能被删除！",
                           "“普通机型”为内置类型，不能被删除！",
                           "至少必须保留一个班次！",
                       }));
    EXPECT_EQ(Cfg(), before) << "Cancel stores nothing";
}

TEST_F(SettingsSheet, TheBackupSwitchActsAtOnce) {
    Run([&](DialogScript& sheet) {
        DialogScript page = Page(sheet);
        driver.OnNextDialog([](DialogScript& d) {
            EXPECT_EQ(d.Text(IDC_BACKUP_PERIOD), "2");
            d.Retype(IDC_BACKUP_PERIOD, "1");
            d.Click(IDCANCEL);
        });
        page.Click(IDC_BACKUP_ON);
        EXPECT_EQ(page.Text(IDC_BACKUP_ON), "启用实时备份");
        EXPECT_EQ(starts, 0);
        EXPECT_EQ(context.BackInfo.Enabled, 0);
        driver.OnNextDialog([](DialogScript& d) {
            d.Retype(IDC_BACKUP_PERIOD, "15");
            d.Type(IDC_BACKUP_FOLDER, "/srv/backup");
            d.Click(IDOK);
        });
        page.Click(IDC_BACKUP_ON);
        EXPECT_EQ(starts, 1);
        sheet.Click(IDCANCEL);
    });
    auto stored =
        CorvalaConfig(folder.CfgPath()).ReadRecord<BackInfoRecord>("BackInfo", "BackInfo");
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, (BackInfoRecord{"/srv/backup", 15, 1}));
    Run([&](DialogScript& sheet) {
        Page(sheet).Click(IDC_BACKUP_ON);
        sheet.Click(IDCANCEL);
    });
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(
        CorvalaConfig(folder.CfgPath()).ReadRecord<BackInfoRecord>("BackInfo", "BackInfo")->Enabled,
        0);
}

TEST_F(SettingsSheet, TheOwnerPasswordTakesThreeSteps) {
    context.ServerSetting.OwnerPswd = "boss";
    context.SaveServerSetting();
    std::vector<std::string> prompts;
    Run([&](DialogScript& sheet) {
        driver.OnNextDialog([&](DialogScript& d) {
            d.Type(IDC_BOSS_PSWD, "wrong");
            driver.AnswerMessageBox(IDOK);
            d.Click(IDOK);
            prompts.push_back(d.Text(IDC_BOSS_PROMPT));
            d.Retype(IDC_BOSS_PSWD, "boss");
            d.Click(IDOK);
            prompts.push_back(d.Text(IDC_BOSS_PROMPT));
            d.Type(IDC_BOSS_PSWD, "n1");
            d.Click(IDOK);
            prompts.push_back(d.Text(IDC_BOSS_PROMPT));
            d.Type(IDC_BOSS_PSWD, "n2");
            driver.AnswerMessageBox(IDOK);
            d.Click(IDOK);
            prompts.push_back(d.Text(IDC_BOSS_PROMPT));
            d.Retype(IDC_BOSS_PSWD, "n1");
            driver.AnswerMessageBox(IDOK);
            d.Click(IDOK);
        });
        Page(sheet).Click(IDC_CHANGE_BOSS_PSWD);
        sheet.Click(IDCANCEL);
    });
    EXPECT_EQ(prompts,
              (std::vector<std::string>{"请输入原老板口令：", "请输入新的老板口令：",
                                        "请再次输入新的老板口令：", "请再次输入新的老板口令："}));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"对不起，口令不正确！", "对不起，验证没有通过！",
                                                 "口令修改成功！"}));
    EXPECT_EQ(StoredServerSetting().OwnerPswd, "n1");
}

// Shows a page of the sheet and gives its controls.
DialogScript ShowPage(DialogScript& sheet, CPropertyPage& wanted) {
    auto& settings = static_cast<CSettingSheet&>(sheet.Dialog());
    for (int i = 0; i < settings.GetPageCount(); ++i) {
        if (settings.GetPage(i) == &wanted) {
            EXPECT_TRUE(settings.SetActivePage(i));
        }
    }
    return Page(sheet);
}

// Shows the advanced page and gives its controls.
DialogScript ShowAdv(DialogScript& sheet) {
    return ShowPage(sheet, static_cast<CSettingSheet&>(sheet.Dialog()).AdvPage());
}

void ClickRow(DialogScript& page, int id, int row) {
    auto* list = static_cast<CListCtrl*>(page.Control(id));
    const QRect rect = list->visualItemRect(list->topLevelItem(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

TEST_F(SettingsSheet, LevelEditsReachTheFramesRuleAtOnceAndTheFileAtOk) {
    WritePrivateProfileString("UserType", "Count", "2", folder.CfgPath().c_str());
    const auto vip = UserTypeItem{"VIP会员"}.Encode();
    WritePrivateProfileStruct("UserType", "UserType1", vip.data(), vip.size(),
                              folder.CfgPath().c_str());
    std::vector<std::string> typesOffered;
    Run([&](DialogScript& sheet) {
        DialogScript page = ShowAdv(sheet);
        driver.OnNextDialog([&](DialogScript& d) {
            auto* types = static_cast<CComboBox*>(d.Control(IDC_NEW_MEMBER_TYPE));
            for (int i = 0; i < types->GetCount(); ++i) typesOffered.push_back(types->GetLBText(i));
            driver.AnswerMessageBox(IDOK);
            d.Click(IDOK);  // no name
            d.Type(IDC_NEW_LEVEL_NAME, "金卡");
            d.Type(IDC_NEW_FIRST_DOT, "100");
            d.Type(IDC_NEW_LAST_DOT, "500");
            d.Type(IDC_NEW_DISCOUNT, "80");
            d.Type(IDC_NEW_FREE_DOT, "0");
            d.Click(IDOK);
        });
        page.Click(IDC_ADD_LEVEL);
        ASSERT_EQ(dotRule.Rates().size(), 1u);
        EXPECT_EQ(dotRule.Rates()[0].MemberType, "VIP会员");
        page.Retype(IDC_DISCOUNT, "70");
        EXPECT_EQ(dotRule.Rates()[0].Discount, 70) << "live at once";
        page.Retype(IDC_GREATEST_PERIOD, "9999");
        driver.AnswerMessageBox(IDOK);  // "6", then "60"
        driver.AnswerMessageBox(IDOK);
        page.Retype(IDC_DISCOUNT, "60");
        EXPECT_EQ(dotRule.Rates()[0].Discount, 70) << "a failing page takes no level edit";
        page.Retype(IDC_GREATEST_PERIOD, "1440");
        sheet.Click(IDOK);
    });
    EXPECT_EQ(typesOffered, (std::vector<std::string>{"VIP会员", "普通用户"}))
        << "sorted by GBK bytes, the built-in type offered";
    EXPECT_EQ(Texts(), (std::vector<std::string>{"必须填写会员等级名称！",
                                                 "请输入一个在 0 和 5000 之间的整数。",
                                                 "请输入一个在 0 和 5000 之间的整数。"}));
    MemberDotRate expected;
    expected.Name = "金卡";
    expected.MemberType = "VIP会员";
    expected.FirstDot = 100;
    expected.LastDot = 500;
    expected.Discount = 70;
    const auto bytes = expected.Encode();
    std::string hex;
    unsigned sum = 0;
    for (unsigned char b : bytes) {
        char two[3];
        std::snprintf(two, sizeof two, "%02X", b);
        hex += two;
        sum += b;
    }
    char check[3];
    std::snprintf(check, sizeof check, "%02X", sum & 0xFF);
    EXPECT_EQ(Read("MemberDot", "RateCount"), "1");
    EXPECT_EQ(Read("MemberDot", "Rate0"), hex + check);
}

TEST_F(SettingsSheet, BonusRulesAreLiveAndTheirRemovalTakesTheFirstOfTheAmount) {
    const std::string before = Cfg();
    Run([&](DialogScript& sheet) {
        DialogScript page = ShowAdv(sheet);
        for (const char* bonus : {"10", "20"}) {
            driver.OnNextDialog([=](DialogScript& d) {
                d.Retype(IDC_RSV_AMOUNT, "100");
                d.Retype(IDC_RSV_LARGRESS, bonus);
                d.Click(IDOK);
            });
            page.Click(IDC_ADD_LARGRESS);
        }
        driver.AnswerMessageBox(IDOK);
        page.Click(IDC_REMOVE_LARGRESS);
        ClickRow(page, IDC_LARGRESS_LIST, 1);
        page.Click(IDC_REMOVE_LARGRESS);
        auto* list = static_cast<CListCtrl*>(page.Control(IDC_LARGRESS_LIST));
        ASSERT_EQ(list->GetItemCount(), 1);
        EXPECT_EQ(list->GetItemText(0, 1), "10") << "the row clicked went";
        sheet.Click(IDCANCEL);
    });
    EXPECT_EQ(Texts(), std::vector<std::string>{"请先选择删除的项目！"});
    ASSERT_EQ(largress.Items().size(), 1u);
    EXPECT_EQ(largress.Items()[0].Largress.int64, 200000) << "the first rule of 100 went";
    EXPECT_EQ(Cfg(), before) << "Cancel leaves the file, the live rules stay";
}

TEST_F(SettingsSheet, ApplyOnTheAdvancedTabWritesItsSectionsOnlyAndKeepsTheMemberPassword) {
    context.AdvDuty.MemberMgrPswd = "mgr";
    context.SaveAdvSetting();
    const std::string price = Price();
    Run([&](DialogScript& sheet) {
        DialogScript page = ShowAdv(sheet);
        page.Retype(IDC_MEMBER_MGR_PSWD, "other");
        page.Retype(IDC_HAND_OVER_PSWD, "hand");
        ClickRow(page, IDC_LIMITTM_MACHINES, 0);
        static_cast<CListCtrl*>(page.Control(IDC_LIMITTM_MACHINES))->SetCheck(0, TRUE);
        sheet.Click(ID_APPLY_NOW);
        sheet.Click(IDCANCEL);
    });
    const auto duty =
        CorvalaConfig(folder.CfgPath()).ReadRecord<AdvDutyRecord>("ServerSetting", "AdvDuty");
    ASSERT_TRUE(duty);
    EXPECT_EQ(duty->HandOverPswd, "hand");
    EXPECT_EQ(duty->MemberMgrPswd, "mgr");
    EXPECT_EQ(limitTm.Names(), std::vector<std::string>{"普通机型"});
    EXPECT_EQ(Price(), price);
}

TEST_F(SettingsSheet, TheClientPageStampsTheRecordAndCarriesUrlForbid) {
    context.UrlForbid = {1, "urls", 1};
    context.ClientSetting.AllowChangeUseMode = 0;
    context.ClientSetting.MaxUseModeChanges = 7;
    context.SaveClientSetting();
    const std::string urlForbid = Read("ClientSetting", "UrlForbid");
    std::vector<std::string> notices;
    Run([&](DialogScript& sheet) {
        auto& settings = static_cast<CSettingSheet&>(sheet.Dialog());
        DialogScript page = ShowPage(sheet, settings.ClientPage());
        page.Retype(IDC_CLIENT_ADMIN_PSWD, "cli");
        page.Retype(IDC_SERVER_IP, "127.0.0.9");
        page.SelectIndex(IDC_CHECKOUT_ACTION, 4);
        for (const char* refused : {"0", "6"}) {
            page.Retype(IDC_RESPONSE_TIMEOUT, refused);
            driver.AnswerMessageBox(IDOK);
            sheet.Click(ID_APPLY_NOW);
        }
        page.Retype(IDC_RESPONSE_TIMEOUT, "5");
        // Apply, as OK would also store the server page, which copies its own two values.
        sheet.Click(ID_APPLY_NOW);
        sheet.Click(IDCANCEL);
    });
    EXPECT_EQ(Texts(), (std::vector<std::string>{"请输入一个在 1 和 5 之间的整数。",
                                                 "请输入一个在 1 和 5 之间的整数。"}));
    settings::ClientSetting expected = context.ClientSetting;
    EXPECT_EQ(expected.ChangeTime, static_cast<std::int32_t>(FixedStart()));
    EXPECT_EQ(expected.AdminPswd, "cli");
    EXPECT_EQ(expected.ServerIPAddr, "127.0.0.9");
    EXPECT_EQ(expected.CheckOutAction, 5);
    EXPECT_EQ(expected.ResponseTimeOut, 5);
    EXPECT_EQ(expected.AllowChangeUseMode, 0) << "the server page's values stay";
    EXPECT_EQ(expected.MaxUseModeChanges, 7);
    const auto stored = CorvalaConfig(folder.CfgPath())
                            .ReadRecord<settings::ClientSetting>("ClientSetting", "ClientSetting");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Encode(), expected.Encode());
    EXPECT_EQ(Read("ClientSetting", "UrlForbid"), urlForbid);
}

TEST(LatestPatch, TheTitleLosesTheLettersOfPatchAtItsStart) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("patches-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const struct {
        const char* file;
        const char* pattern;
        std::optional<std::string> shown;
    } cases[] = {
        {"Patch_315.exe", "Patch*.exe", "315"},
        {"Patch_abc.exe", "PATCH_A*.EXE", "bc"},
        {"cache_12.exe", "cache*.*", "e_12"},
        {"Patch_9.zip", "*.exe", std::nullopt},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::ofstream(dir / c.file) << "x";
        EXPECT_EQ(LatestPatchTitle((dir / c.pattern).string()), c.shown) << c.file;
    }
    std::filesystem::remove_all(dir);
}

// A cafe whose one-card object is the test double, registered in the folder's registry before
// the load. The double reads its answers at every call, so a test changes them afterwards.
class OneCardSettingsSheet : public SettingsSheet {
protected:
    void SetUp() override {
        folder.UseGCardDouble();
        SettingsSheet::SetUp();
    }
    void TearDown() override { ::unsetenv("NESTIVA_GCARD_DOUBLE"); }
    void Answer(const char* key, const char* value) const { folder.SetGCardDouble(key, value); }
};

bool IsChecked(DialogScript& page, int id) {
    return static_cast<QAbstractButton*>(page.Control(id))->isChecked();
}

TEST_F(OneCardSettingsSheet, MustRegIsStoredOnlyWithoutTheOneCardSystem) {
    ASSERT_EQ(context.MustReg, 0);
    struct Case {
        const char* isGCard;
        const char* stored;
    };
    for (const Case& c : {Case{"1", "0"}, Case{"0", "1"}}) {
        SCOPED_TRACE(c.isGCard);
        Answer("IsGCard", c.isGCard);
        context.MustReg = 0;
        context.SaveAdvSetting();
        Run([&](DialogScript& sheet) {
            DialogScript page = ShowAdv(sheet);
            EXPECT_TRUE(page.Click(IDC_MUST_REG));
            sheet.Click(IDOK);
        });
        EXPECT_EQ(Read("ServerSetting", "MustReg"), c.stored);
    }
}

TEST_F(OneCardSettingsSheet, TheSelfLogonBoxFollowsTheOneCardsAllowAutoLogon) {
    struct Case {
        const char* allow;
        bool enabled;
        std::int32_t afterOk;
    };
    for (const Case& c : {Case{"1", true, 0}, Case{"0", false, 1}}) {
        SCOPED_TRACE(c.allow);
        Answer("AllowAutoLogon", c.allow);
        context.ServerSetting.RsvMemberSelfLogon = 1;
        context.SaveServerSetting();
        bool enabled = !c.enabled, shown = false;
        Run([&](DialogScript& sheet) {
            DialogScript page = Page(sheet);
            enabled = page.IsEnabled(IDC_RSV_SELF_LOGON);
            shown = IsChecked(page, IDC_RSV_SELF_LOGON);
            // A disabled box takes no click; its check changes under the page all the same.
            if (!page.Click(IDC_RSV_SELF_LOGON))
                static_cast<QAbstractButton*>(page.Control(IDC_RSV_SELF_LOGON))->setChecked(false);
            sheet.Click(IDOK);
        });
        EXPECT_EQ(enabled, c.enabled);
        EXPECT_TRUE(shown) << "the box shows the stored value";
        EXPECT_EQ(StoredServerSetting().RsvMemberSelfLogon, c.afterOk);
    }
}

}  // namespace
