// The member program on a program folder made by scripts/install.sh: members put into its
// Member.mdb behind the program's back, the owner's password and the program's switches in its
// corvala.cfg, the clock fixed, and the program started in this process through its real
// password dialog.
#pragma once

#include <QApplication>
#include <QMainWindow>

#include <memory>
#include <optional>
#include <string>

#include "CDatabaseHolder.h"
#include "CLeftView.h"
#include "CMainFrame.h"
#include "CMemberApp.h"
#include "CViewMembers.h"
#include "clock/clock.h"
#include "common_admin/CVerifyPasswordDlg.h"
#include "common_settings/CorvalaConfig.h"
#include "common_settings/ServerSetting.h"
#include "common_testing/InstalledFolder.h"
#include "profile/private_profile.h"
#include "ui/list_ctrl.h"
#include "ui/modal_driver.h"
#include "ui/status_bar.h"
#include "ui/tree_ctrl.h"
#include "ui_testing/ui_test.h"

namespace member_testing {

// 2026-03-14 09:30 in Asia/Shanghai.
inline constexpr std::time_t kNow = 1773451800;

// One member as a test describes it, with defaults for whatever does not matter to that test. The
// values are pasted as text into SQL by Add, so dates and money are written as number literals.
// Designated initializers must keep the order of the fields below: id, type, money, points,
// validUntil.
struct Member {
    std::string id;
    std::string type = "会员";
    std::string pub = "一号店";
    // A day number with the time as its fraction: 9.5 hours / 24 = 0.3958.
    std::string opened = "46095.395833333336";  // 2026-03-14 09:30
    std::string money = "1234500";              // 123.45
    std::string password = "pw1";
    std::string name = "韩梅";
    std::string certificateType = "11";
    std::string certificateID = "110101199001011234";
    std::string company = "星海公司";
    std::string country = "中国";
    std::string detail = "常客";
    std::string remark;
    std::optional<int> points = 0;  // no value: no validity row
    // Goes into the end date of the validity row, so it has no effect when points is empty.
    std::string validUntil = "0";
};

// Base of the member program's tests. A test first prepares the folder's databases and settings,
// then calls Start, then works on the views through the accessors below, which need a running
// program. The folder and the clock are set up anew for each test, so no test sees another's rows.
class MemberProgram : public ui_testing::UiTest {
protected:
    void SetUp() override {
        // The clock is fixed before anything runs, so the times the program books can be compared
        // exactly with kNow.
        timekeeping::FixClock(kNow);
        ui::SetProgramTitle(kMemberTitle);
        SetOwner("boss");
    }
    void TearDown() override {
        // The program goes first and the shared connections after it, so nothing in its windows is
        // left holding a closed connection. The holder is global and would otherwise carry its
        // connections into the next test.
        app.reset();
        theHolder.Close();
    }

    void SetOwner(const std::string& owner) const {
        ServerSettingRecord setting;
        setting.AdminPswd = "admin";
        setting.OwnerPswd = owner;
        profile::ProfileBatch batch;
        WriteRecord(batch, "ServerSetting", "ServerSetting", setting);
        // A fatal assertion leaves only this helper, not the test that called it; the test is
        // still marked as failed. The other setters here work the same way.
        ASSERT_TRUE(batch.Commit(folder.CfgPath().c_str(), true));
    }
    void SetCheckMemberKey(int value) const {
        profile::ProfileBatch batch;
        batch.WriteString("ServerSetting", "CheckMemberKey", std::to_string(value));
        ASSERT_TRUE(batch.Commit(folder.CfgPath().c_str(), true));
    }
    // [MemberDot] General as the server's settings page writes it; a running frame reads it
    // again.
    void SetPointsRule(std::int64_t perPoint, std::int16_t mode, std::int32_t flag) const {
        profile::ProfileBatch batch;
        // perPoint is in ten-thousandths: 100000 means one point for each 10.00.
        WriteRecord(batch, "MemberDot", "General", MemberDotGeneral{CY{perPoint}, mode, flag});
        ASSERT_TRUE(batch.Commit(folder.CfgPath().c_str(), true));
        // Before Start there is no frame to tell, and the program reads the rule when it comes up.
        // A running frame keeps its own copy, which must be loaded again.
        if (app) app->Frame()->m_DotRule.Load();
    }
    // [UserType]: Count, then an item for each name given; an empty name leaves none there.
    void SetUserTypes(int count, const std::vector<std::string>& names) const {
        profile::ProfileBatch batch;
        // The count is written as given and not taken from the names, so a test can make the two
        // disagree.
        batch.WriteString("UserType", "Count", std::to_string(count));
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string key = "UserType" + std::to_string(i);
            if (names[i].empty())
                batch.DeleteKey("UserType", key);
            else
                WriteRecord(batch, "UserType", key.c_str(), UserTypeItem{names[i]});
        }
        ASSERT_TRUE(batch.Commit(folder.CfgPath().c_str(), true));
    }
    static std::string Quoted(const std::string& text) {
        // Empty text becomes NULL, so a default such as the empty remark is stored as no value,
        // not as an empty string.
        return text.empty() ? "NULL" : "'" + text + "'";
    }
    void Add(const Member& m) const {
        // Number, type and shop are quoted directly and so are never NULL, unlike the optional
        // texts. The opening date and the money go in unquoted, as numbers.
        ASSERT_TRUE(folder.Execute(
            "Member.mdb",
            "INSERT INTO MemTab_Member(MemberID, MemberType, Name, CertificateType, "
            "CertificateID, Company, Country, Detail, Pswd, OpenDate, RemainMoney, PubTitle, "
            "Remark) VALUES('" +
                m.id + "', '" + m.type + "', " + Quoted(m.name) + ", " + Quoted(m.certificateType) +
                ", " + Quoted(m.certificateID) + ", " + Quoted(m.company) + ", " +
                Quoted(m.country) + ", " + Quoted(m.detail) + ", " + Quoted(m.password) + ", " +
                m.opened + ", " + m.money + ", '" + m.pub + "', " + Quoted(m.remark) + ")"))
            << m.id;
        // Points of 5 with the default end date give the row 0, 0, 5. Zero points still make a
        // row; only an empty optional leaves it out.
        if (m.points) {
            ASSERT_TRUE(folder.Execute("Member.mdb",
                                       "INSERT INTO MemTab_LimitTm(MemberID, BeginTm, EndTm, "
                                       "Flag) VALUES('" +
                                           m.id + "', 0, " + m.validUntil + ", " +
                                           std::to_string(*m.points) + ")"));
        }
    }
    // money "NULL" for none.
    void AddHistory(const std::string& id, const std::string& at, int event,
                    const std::string& money, int duty, const std::string& pub = "一号店") const {
        // Time and money are pasted unquoted, which is what lets "NULL" through as a real NULL.
        // The duty's date is the same day, 46095, in every row.
        ASSERT_TRUE(
            folder.Execute("Member.mdb",
                           "INSERT INTO MemTab_History(MemberID, EventTm, Event, EventMoney, "
                           "DutyID, DutyDate, PubTitle) VALUES('" +
                               id + "', " + at + ", " + std::to_string(event) + ", " + money +
                               ", " + std::to_string(duty) + ", 46095, '" + pub + "')"));
    }

    // The program started with the owner's password, its members loaded.
    CMainFrame& Start(const std::string& owner = "boss") {
        // Queued before InitInstance, because the password dialog opens and closes inside that
        // call.
        driver.OnNextDialog([owner](ui_testing::DialogScript& script) {
            script.Type(IDC_VERIFY_PASSWORD, owner);
            script.Click(IDOK);
        });
        app = std::make_unique<CMemberApp>(folder.Path());
        // Not fatal, as a function returning a reference cannot use ASSERT. The frame is used
        // right after, so the password given must be one the program accepts.
        EXPECT_TRUE(app->InitInstance());
        CMainFrame& frame = *app->Frame();
        // A fixed size keeps the layout, and with it the screenshots, from depending on the
        // screen.
        frame.MainWindow()->resize(1200, 800);
        Pump();
        return frame;
    }
    static void Pump() {
        // Handling one event may post another, so several passes are made to let such a chain
        // settle before a test looks at the views.
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }

    // Valid only between Start and TearDown: app is null outside that span.
    CMainFrame& Frame() const { return *app->Frame(); }
    CTreeCtrl& Tree() const { return Frame().GetLeftView()->GetTreeCtrl(); }
    CListCtrl& Members() const { return Frame().GetMembersView()->GetListCtrl(); }
    CListCtrl& History() const { return Frame().GetHistorysView()->GetListCtrl(); }
    std::string Pane(int index) const {
        if (index == 0) return Frame().GetStatusBar()->GetPaneText(0);
        return Frame().GetStatusBar()->GetPaneText(index);
    }
    // Column 0 of every row of a list.
    static std::vector<std::string> FirstColumn(const CListCtrl& list, int column = 0) {
        std::vector<std::string> texts;
        for (int i = 0; i < list.GetItemCount(); ++i) texts.push_back(list.GetItemText(i, column));
        return texts;
    }
    // The tree as lines "level:text" in order.
    std::vector<std::string> TreeLines() const {
        // Walks the three levels of shop, type and member, each through its siblings. An
        // installation with a single member gives three lines, and an empty tree gives none
        // because the root item is then null.
        std::vector<std::string> lines;
        CTreeCtrl& t = Tree();
        for (HTREEITEM p = t.GetRootItem(); p; p = t.GetNextSiblingItem(p)) {
            lines.push_back("0:" + t.GetItemText(p));
            for (HTREEITEM y = t.GetChildItem(p); y; y = t.GetNextSiblingItem(y)) {
                lines.push_back("1:" + t.GetItemText(y));
                for (HTREEITEM m = t.GetChildItem(y); m; m = t.GetNextSiblingItem(m))
                    lines.push_back("2:" + t.GetItemText(m) + "/" +
                                    std::to_string(t.GetItemImage(m)));
            }
        }
        return lines;
    }

    // Declared before app, so it is built first and destroyed last: the program is created on this
    // folder's path and must not outlive it.
    process_testing::InstalledFolder folder;
    std::unique_ptr<CMemberApp> app;
};

}  // namespace member_testing
