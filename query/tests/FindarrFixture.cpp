#include "FindarrFixture.h"

#include <gtest/gtest.h>

#include <QScrollBar>

#include "FeldspinPtr.h"
#include "RecordsFixture.h"
#include "YarrickPtr.h"
#include "common_admin/AdminSettings.h"
#include "common_binding/Binding.h"
#include "common_records/CViewMain.h"
#include "common_records/CViewSub.h"
#include "common_settings/CorvalaConfig.h"
#include "common_settings/ServerSetting.h"
#include "profile/private_profile.h"
#include "ui/rebar.h"

namespace findarr_testing {

using records_testing::Money;

namespace {

DATE OleOf(std::time_t moment) { return LocalKeyDate(moment); }

}  // namespace

DeskDuties::DeskDuties(const process_testing::InstalledFolder& folder) {
    OpenFolderDatabase(business, folder.Path(), "Business.mdb");
    OpenFolderDatabase(commodity, folder.Path(), "Commodity.mdb");
    pubTitle = PubTitleOf(folder.Path());
    // The installation's own duty, if any, is not part of the scene.
    com::Variant affected;
    business.Execute("DELETE FROM BusTab_Duty", &affected, adCmdText);
}

DeskDuties::~DeskDuties() {
    business.Close();
    commodity.Close();
}

void DeskDuties::Run(const std::vector<Shift>& shifts) {
    Ibus_CurDutyCPtr duty;
    CreateLongLived(CLSID_bus_CurDutyC, duty, "Sappeta", "bus_CurDutyC");
    const auto names = CreateForCall<Ibus_ExchangeDutyBPtr>(CLSID_bus_ExchangeDutyB);
    for (std::size_t i = 0; i < shifts.size(); ++i) {
        timekeeping::FixClock(shifts[i].takenOver);
        if (i == 0) {
            duty.Load(pubTitle, business.get());
            names.UpdateDutyName(shifts[0].name, business.get());
            names.UpdatePrincipal("张三", business.get());
        }
        if (i + 1 < shifts.size()) timekeeping::FixClock(shifts[i + 1].takenOver);
        if (i + 1 < shifts.size() || shifts[i].counted != nullptr) {
            const CY counted = Money(shifts[i].counted);
            const std::string next = i + 1 < shifts.size() ? shifts[i + 1].name : "下一班";
            duty.Exchange(counted, Money("50"), Money("0"), Money("0"), counted, next, "李四", "",
                          business.get());
        }
    }
    timekeeping::FixClock(kNow);
}

void DeskDuties::AddCashIncome(LONG dutyID, std::time_t at, SHORT type, const char* amount) {
    std::time_t month = 0, day = 0;
    g_DatabaseHolder.GetMonthBegin(OleOf(dutyID), month, day);
    CreateForCall<Ibus_CashIncomeBPtr>(CLSID_bus_CashIncomeB)
        .Add(pubTitle, OleOf(at), OleOf(dutyID), dutyID, type, type == 6 ? "" : "001",
             type == 1 ? "普通用户" : "会员", Money(amount), Money(amount), business.get());
}

void DeskDuties::AddFullRecords(LONG dutyID, std::time_t) {
    _Connection* db = business.get();
    const DATE date = OleOf(dutyID);
    const DATE at = OleOf(dutyID + 3600);
    // One of each income type the desk books.
    const struct {
        SHORT type;
        const char* amount;
    } incomes[] = {{1, "12.50"}, {1, "7.50"}, {2, "20"}, {4, "100"},
                   {5, "30"},    {6, "10"},   {7, "8"},  {8, "-10"}};
    for (const auto& income : incomes)
        AddCashIncome(dutyID, dutyID + 1800, income.type, income.amount);
    CreateForCall<Ibus_SellOPtr>(CLSID_bus_SellO)
        .Add(0, pubTitle, dutyID, date, at, "可乐", Money("1.50"), 3, 1, "冰的", VARIANT_FALSE,
             commodity.get());
    CreateForCall<Ibus_RsvIncomeBPtr>(CLSID_bus_RsvIncomeB)
        .Add(pubTitle, at, date, dutyID, "M0001", "会员", Money("12.50"), db);
    CreateForCall<Ibus_EventBPtr>(CLSID_bus_EventB)
        .Add(pubTitle, date, dutyID, at, "张三", "停电", "", 2, db);
    CreateForCall<Ibus_BadDebtsBPtr>(CLSID_bus_BadDebtsB)
        .Add(pubTitle, date, dutyID, "007", "普通用户", at, OleOf(dutyID + 7200), Money("3.50"),
             Money("0"), "跑单", db);
    CreateForCall<Ibus_StafferUseHistoryBPtr>(CLSID_bus_StafferUseHistoryB)
        .Add(pubTitle, date, dutyID, "S01", at, OleOf(dutyID + 7200), db);
    const LONG checkOut = dutyID + 5400;
    CreateForCall<Ibus_UserInfoBPtr>(CLSID_bus_UserInfoB)
        .Add(checkOut, pubTitle, dutyID, date, "001", "普通用户", "李四", "11",
             "110101198001010011", "某公司", "中国", "常客", at, Money("20"), Money("0"),
             Money("0"), Money("12.50"), Money("4.50"), Money("0"), Money("-3"), Money("-3"),
             OleOf(checkOut), db);
    CreateForCall<Ibus_UseHistoryBPtr>(CLSID_bus_UseHistoryB)
        .Add(checkOut, at, OleOf(checkOut), 1, "11", 0, "127.0.0.11", db);
}

void FindarrProgram::SetUp() {
    ui::SetProgramTitle(kFindarrTitle);
    SetOwner("boss");
}

void FindarrProgram::TearDown() {
    app.reset();
    g_DatabaseHolder.Close();
}

void FindarrProgram::SetOwner(const std::string& owner) const {
    ServerSettingRecord setting;
    setting.AdminPswd = "admin";
    setting.OwnerPswd = owner;
    profile::ProfileBatch batch;
    WriteRecord(batch, "ServerSetting", "ServerSetting", setting);
    ASSERT_TRUE(batch.Commit(folder.CfgPath().c_str(), true));
}

void FindarrProgram::RunMainScene() {
    DeskDuties desk(folder);
    desk.Run({{kNov20Night, "晚班", "480"},
              {kNov21Small, "夜班", "300"},
              {kNov21Morning, "早班", "200"},
              {kNov21Evening, "早班", "100"},
              {kDec01Morning, "早班", "90"},
              {kDec01Evening, "中班", nullptr}});
    desk.AddFullRecords(static_cast<LONG>(kNov20Night), kNov20Night);
    desk.AddCashIncome(static_cast<LONG>(kNov21Small), kNov21Small + 600, 1, "6");
    desk.AddCashIncome(static_cast<LONG>(kNov21Morning), kNov21Morning + 600, 1, "4");
    desk.AddCashIncome(static_cast<LONG>(kDec01Morning), kDec01Morning + 600, 1, "3");
    desk.AddCashIncome(static_cast<LONG>(kDec01Evening), kDec01Evening + 600, 1, "5");
}

CMainFrame& FindarrProgram::Start(const std::string& owner) {
    driver.OnNextDialog([owner](ui_testing::DialogScript& script) {
        script.Type(IDC_VERIFY_PASSWORD, owner);
        script.Click(IDOK);
    });
    app = std::make_unique<CFindarrApp>(folder.Path());
    EXPECT_TRUE(app->InitInstance());
    CMainFrame& frame = *app->Frame();
    frame.MainWindow()->showNormal();
    frame.MainWindow()->resize(1200, 900);
    Pump();
    return frame;
}

void FindarrProgram::Pump() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

CTreeCtrl& FindarrProgram::Tree() const { return Frame().GetLeftView()->GetTreeCtrl(); }
CListCtrl& FindarrProgram::Upper() const { return Frame().GetViewMain()->GetListCtrl(); }
CListCtrl& FindarrProgram::Lower() const { return Frame().GetViewSub()->GetListCtrl(); }
std::string FindarrProgram::Status() const { return Frame().GetStatusBar()->GetPaneText(0); }
std::string FindarrProgram::Caption() const { return Frame().GetCaption(); }

int FindarrProgram::BannerImage() const {
    REBARBANDINFO band;
    band.fMask = RBBIM_IMAGE;
    Frame().GetReBar()->GetBandInfo(0, &band);
    return band.iImage;
}

int FindarrProgram::UpperHeight() const {
    int current = 0, minimum = 0;
    Frame().GetInnerSplitter().GetRowInfo(0, current, minimum);
    return current;
}

std::vector<std::string> FindarrProgram::TreeLines() const {
    std::vector<std::string> lines;
    const CTreeCtrl& tree = Tree();
    const std::function<void(HTREEITEM, int)> walk = [&](HTREEITEM first, int depth) {
        for (HTREEITEM item = first; item; item = tree.GetNextSiblingItem(item)) {
            lines.push_back(std::string(depth * 2, ' ') + tree.GetItemText(item) + "/" +
                            std::to_string(tree.GetItemImage(item)));
            walk(tree.GetChildItem(item), depth + 1);
        }
    };
    walk(tree.GetRootItem(), 0);
    return lines;
}

HTREEITEM FindarrProgram::Node(const std::vector<std::string>& path) const {
    const CTreeCtrl& tree = Tree();
    HTREEITEM item = tree.GetRootItem();
    HTREEITEM found = nullptr;
    for (const std::string& step : path) {
        std::string text = step;
        int nth = 1;
        if (const auto hash = step.find('#'); hash != std::string::npos) {
            text = step.substr(0, hash);
            nth = std::stoi(step.substr(hash + 1));
        }
        found = nullptr;
        for (; item; item = tree.GetNextSiblingItem(item))
            if (tree.GetItemText(item) == text && --nth == 0) {
                found = item;
                break;
            }
        if (found == nullptr) return nullptr;
        item = tree.GetChildItem(found);
    }
    return found;
}

void FindarrProgram::Click(HTREEITEM item) {
    CTreeCtrl& tree = Tree();
    tree.scrollToItem(item);
    Pump();
    const QRect r = tree.visualItemRect(item);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, QPoint(r.left() + 10, r.center().y()));
    Pump();
}

QPoint FindarrProgram::ScreenPointOf(HTREEITEM item) const {
    CTreeCtrl& tree = Tree();
    tree.scrollToItem(item);
    Pump();
    const QRect r = tree.visualItemRect(item);
    return tree.viewport()->mapToGlobal(QPoint(r.left() + 10, r.center().y()));
}

std::vector<std::string> FindarrProgram::Column(const CListCtrl& list, int column) {
    std::vector<std::string> texts;
    for (int i = 0; i < list.GetItemCount(); ++i) texts.push_back(list.GetItemText(i, column));
    return texts;
}

std::string FindarrProgram::Row(const CListCtrl& list, const std::string& name) {
    for (int i = 0; i < list.GetItemCount(); ++i)
        if (list.GetItemText(i, 0) == name) return list.GetItemText(i, 1);
    return "(no row " + name + ")";
}

}  // namespace findarr_testing
