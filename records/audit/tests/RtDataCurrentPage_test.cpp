// The online audit's current-data page in Ledgrane's frame: the cafes' snapshots fetched from
// the upload server into CurData, each cafe's users with their category icons, the backup and
// the backup shown again, the minute's refresh keeping the remembered cafe.
#include <gtest/gtest.h>

#include <QDialog>

#include <cstdlib>
#include <filesystem>

#include "OnlineAuditFixture.h"
#include "base_testing/scratch_folder.h"
#include "common_settings/CurrentDataFile.h"
#include "ui/combo_box.h"
#include "ui/image_list.h"
#include "ui/screenshot.h"

namespace {

using namespace ledgrane_testing;
namespace fs = std::filesystem;

// A snapshot as the server writes it: its time, then one record per user.
std::string Snapshot(std::int32_t time, const std::vector<Texts>& users, std::size_t extra = 0) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(time >> (8 * i));
    for (const Texts& user : users) {
        CurrentDataRecord record;
        for (std::size_t i = 0; i < user.size(); ++i) record.Texts[i] = user[i];
        const auto encoded = fields::Encode(record);
        bytes.append(reinterpret_cast<const char*>(encoded.data()), encoded.size());
    }
    return bytes + std::string(extra, 'x');
}

const Texts kMember = {"123",         "会员",        "计时",    "A01",     "已登记",
                       "03/14 08:00", "1小时30分钟", "￥50.00", "￥12.50", "无"};
const Texts kStaff = {"999001",      "工作人员", "计时",   "A02",    "未登记",
                      "03/14 09:00", "30分钟",   "￥0.00", "￥0.00", ""};
const Texts kNormal = {"20260314",    "普通用户", "包时",    "B07",    "已登记",
                       "03/14 09:10", "20分钟",   "￥10.00", "￥3.00", "到10:30"};

class CurrentPage : public OnlineAudit {
protected:
    std::string CurData(const std::string& name = {}) const {
        return folder.PathOf("CurData") + (name.empty() ? "" : "/" + name);
    }
    void Local(const std::string& name, const std::string& bytes) const {
        fs::create_directories(CurData());
        std::ofstream(CurData(name), std::ios::binary) << bytes;
    }
    static CRtDataCurrentPage& Page(CRtDataSheet& sheet) { return sheet.m_CurrentPage; }
    static Texts Choices(CRtDataCurrentPage& page) {
        Texts texts;
        for (int i = 0; i < page.PubChoice().GetCount(); ++i)
            texts.push_back(page.PubChoice().GetLBText(i));
        return texts;
    }
    static std::vector<int> Icons(CRtDataCurrentPage& page) {
        std::vector<int> icons;
        for (int row = 0; row < page.UserList().GetItemCount(); ++row) {
            LVITEM item;
            item.mask = LVIF_IMAGE;
            item.iItem = row;
            page.UserList().GetItem(&item);
            icons.push_back(item.iImage);
        }
        return icons;
    }

    base_testing::ScratchFolder scratch{"currentpage"};
};

// 2026-03-14 09:20 in Asia/Shanghai.
constexpr std::int32_t kTaken = 1773451200;

TEST_F(CurrentPage, OpenedForItTheFetchFillsTheCafesAndTheirUsersWithTheirCategories) {
    Put("一号店_CurrentData.dat", Snapshot(kTaken, {kMember, kStaff, kNormal}));
    Put("二号店_CurrentData.dat", Snapshot(kTaken - 600, {kNormal}));
    Start();
    RunSheet(1, [&](DialogScript&, CRtDataSheet& sheet) {
        DialogScript s(Page(sheet));
        CRtDataCurrentPage& page = Page(sheet);
        EXPECT_EQ(Choices(page), (Texts{"一号店", "二号店"}));
        EXPECT_EQ(page.RememberedPub(), "一号店");
        EXPECT_EQ(ListRows(page.UserList()),
                  (Texts{"123|会员|计时|A01|已登记|03/14 08:00|1小时30分钟|￥50.00|￥12.50|无",
                         "999001|工作人员|计时|A02|未登记|03/14 09:00|30分钟|￥0.00|￥0.00|",
                         "20260314|普通用户|包时|B07|已登记|03/14 09:10|20分钟|￥10.00|￥3.00|"
                         "到10:30"}));
        // A 3-character number is the cafe's card (icon 0), "999…" staff (2), others normal (1).
        EXPECT_EQ(Icons(page), (std::vector<int>{0, 2, 1}));
        EXPECT_EQ(s.Text(CRtDataCurrentPage::IDC_TIME), "更新时间：2026/03/14 09:20");
        EXPECT_EQ(s.Text(CRtDataCurrentPage::IDC_COUNT), "当前人数：3");
        std::vector<int> widths;
        for (int column = 0; column < 10; ++column)
            widths.push_back(page.UserList().GetHeaderCtrl()->sectionSize(column));
        EXPECT_EQ(widths, (std::vector<int>{105, 98, 98, 98, 98, 98, 98, 91, 91, 112}));
        // Choosing the other cafe shows it without remembering it.
        s.SelectIndex(CRtDataCurrentPage::IDC_PUB, 1);
        EXPECT_EQ(page.UserList().GetItemCount(), 1);
        EXPECT_EQ(s.Text(CRtDataCurrentPage::IDC_TIME), "更新时间：2026/03/14 09:10");
        EXPECT_EQ(page.RememberedPub(), "一号店");
        s.SelectIndex(CRtDataCurrentPage::IDC_PUB, 0);
        EXPECT_TRUE(ui::SaveWindowPng(sheet.Dialog(), OutputFolder() + "/current_data_page.png"));
    });
    EXPECT_FALSE(Held("一号店_CurrentData.dat"));
    EXPECT_EQ(FileBytes(CurData("二号店_CurrentData.dat")), Snapshot(kTaken - 600, {kNormal}));
    // Opened for the shift data, the page shows what CurData holds and fetches nothing.
    Put("三号店_CurrentData.dat", Snapshot(kTaken, {}));
    RunSheet(0, [&](DialogScript&, CRtDataSheet& sheet) {
        DialogScript s(Page(sheet));
        ASSERT_TRUE(sheet.SetActivePage(1));
        EXPECT_EQ(Choices(Page(sheet)), (Texts{"一号店", "二号店"}));
        EXPECT_EQ(s.Text(CRtDataCurrentPage::IDC_COUNT), "当前人数：3");
    });
    EXPECT_TRUE(Held("三号店_CurrentData.dat"));
}

TEST_F(CurrentPage, OnlySnapshotsOfWholeRecordsAreShown) {
    const struct {
        const char* what;
        std::string bytes;  // none: no file
        bool shown;
        const char* count;
    } cases[] = {
        {"the time alone", Snapshot(kTaken, {}), true, "当前人数：0"},
        {"two records", Snapshot(kTaken, {kMember, kNormal}), true, "当前人数：2"},
        {"a byte too many", Snapshot(kTaken, {kMember}, 1), false, nullptr},
        {"shorter than its time", std::string(3, '\1'), false, nullptr},
    };
    Local("一号店_CurrentData.dat", Snapshot(kTaken - 3600, {kStaff}));
    Start();
    RunSheet(1, [&](DialogScript&, CRtDataSheet& sheet) {
        DialogScript s(Page(sheet));
        CRtDataCurrentPage& page = Page(sheet);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            page.ShowPub("一号店");
            ASSERT_EQ(page.UserList().GetItemCount(), 1);
            Local("x_CurrentData.dat", c.bytes);
            page.ShowPub("x");
            if (c.shown) {
                EXPECT_EQ(s.Text(CRtDataCurrentPage::IDC_TIME), "更新时间：2026/03/14 09:20");
                EXPECT_EQ(s.Text(CRtDataCurrentPage::IDC_COUNT), c.count);
            } else {
                // The list emptied, the lines as they were.
                EXPECT_EQ(page.UserList().GetItemCount(), 0);
                EXPECT_EQ(s.Text(CRtDataCurrentPage::IDC_TIME), "更新时间：2026/03/14 08:20");
                EXPECT_EQ(s.Text(CRtDataCurrentPage::IDC_COUNT), "当前人数：1");
            }
        }
        page.ShowPub("nobody");
        EXPECT_EQ(page.UserList().GetItemCount(), 0);
    });
}

TEST_F(CurrentPage, BackupsAreCopiedAndShownAgainWithoutChangingTheChoice) {
    Start();
    // An empty CurData: nothing to choose, nothing to copy.
    driver.AnswerMessageBox(IDOK);
    RunSheet(1, [&](DialogScript&, CRtDataSheet& sheet) {
        DialogScript s(Page(sheet));
        EXPECT_EQ(Page(sheet).PubChoice().GetCount(), 0);
        EXPECT_TRUE(s.Click(CRtDataCurrentPage::IDC_BACKUP));
    });
    EXPECT_EQ(Boxes(), (Texts{"警告:没有可备份的数据！"}));
    EXPECT_EQ(driver.MessageBoxes()[0].icon, ui::MessageIcon::Exclamation);

    // Two titles sharing their first part give two equal entries.
    Local("一号店_CurrentData.dat", Snapshot(kTaken, {kMember, kStaff}));
    Local("一号店_二_CurrentData.dat", Snapshot(kTaken, {kNormal}));
    const std::string chosen = scratch.Path() + "/chosen";
    fs::create_directories(chosen);
    const std::string copy = chosen + "/一号店_CurrentData.dat";
    std::ofstream(copy) << "an older copy";
    const std::string viewed = scratch.Path() + "/viewed.dat";
    std::ofstream(viewed, std::ios::binary) << Snapshot(kTaken - 86400, {kNormal, kNormal, kStaff});
    driver.Clear();
    driver.AnswerChooser(chosen);
    driver.AnswerMessageBox(IDOK);
    driver.AnswerChooser(scratch.Path() + "/no/such/folder");
    driver.AnswerMessageBox(IDOK);
    driver.AnswerChooser(viewed);
    RunSheet(1, [&](DialogScript&, CRtDataSheet& sheet) {
        DialogScript s(Page(sheet));
        CRtDataCurrentPage& page = Page(sheet);
        EXPECT_EQ(Choices(page), (Texts{"一号店", "一号店"}));
        EXPECT_TRUE(s.Click(CRtDataCurrentPage::IDC_BACKUP));
        EXPECT_TRUE(s.Click(CRtDataCurrentPage::IDC_BACKUP));
        EXPECT_TRUE(s.Click(CRtDataCurrentPage::IDC_VIEW_BACKUP));
        EXPECT_EQ(page.UserList().GetItemCount(), 3);
        EXPECT_EQ(s.Text(CRtDataCurrentPage::IDC_TIME), "更新时间：2026/03/13 09:20");
        EXPECT_EQ(s.Text(CRtDataCurrentPage::IDC_COUNT), "当前人数：2");
        EXPECT_EQ(page.PubChoice().GetCurSel(), 0);
        EXPECT_EQ(page.RememberedPub(), "一号店");
    });
    EXPECT_EQ(Boxes(), (Texts{"成功:备份数据完成！", "失败:备份数据失败！"}));
    EXPECT_EQ(driver.MessageBoxes()[0].icon, ui::MessageIcon::Information);
    EXPECT_EQ(driver.MessageBoxes()[1].icon, ui::MessageIcon::Stop);
    EXPECT_EQ(driver.FolderChoices().at(0).title, "选择目录");
    EXPECT_EQ(FileBytes(copy), Snapshot(kTaken, {kMember, kStaff}));
    const ui::FileChoiceRequest& open = driver.FileChoices().at(0);
    EXPECT_EQ(open.defaultExtension, "dat");
    EXPECT_EQ(open.filter, "Nestiva实时营业数据备份文件(*.dat)|*.dat|");
}

TEST_F(CurrentPage, TheMinutesRefreshKeepsTheRememberedCafeAndUpdateWaitsAMinute) {
    Local("一号店_CurrentData.dat", Snapshot(kTaken, {kMember}));
    Local("二号店_CurrentData.dat", Snapshot(kTaken, {kNormal, kStaff}));
    Start();
    driver.AnswerMessageBox(IDOK);
    RunSheet(1, [&](DialogScript&, CRtDataSheet& sheet) {
        DialogScript s(Page(sheet));
        CRtDataCurrentPage& page = Page(sheet);
        s.SelectIndex(CRtDataCurrentPage::IDC_PUB, 1);
        EXPECT_EQ(page.UserList().GetItemCount(), 2);
        EXPECT_TRUE(s.Click(CRtDataCurrentPage::IDC_AUTO_UPDATE));
        Put("一号店_CurrentData.dat", Snapshot(kTaken + 600, {kMember, kStaff, kNormal}));
        ASSERT_TRUE(s.WaitUntil([&] { return !Held("一号店_CurrentData.dat"); }));
        EXPECT_TRUE(s.WaitUntil([&] { return page.UserList().GetItemCount() == 3; }));
        EXPECT_EQ(page.PubChoice().GetCurSel(), 0);
        EXPECT_EQ(s.Text(CRtDataCurrentPage::IDC_TIME), "更新时间：2026/03/14 09:30");
        EXPECT_TRUE(s.Click(CRtDataCurrentPage::IDC_AUTO_UPDATE));
        EXPECT_FALSE(page.HasTimer(1));
        // Nothing new on the server: said so, and the button rests a minute.
        EXPECT_TRUE(s.Click(CRtDataCurrentPage::IDC_UPDATE_NOW));
        EXPECT_FALSE(s.IsEnabled(CRtDataCurrentPage::IDC_UPDATE_NOW));
        EXPECT_TRUE(page.HasTimer(2));
        EXPECT_TRUE(s.WaitUntil([&] { return s.IsEnabled(CRtDataCurrentPage::IDC_UPDATE_NOW); }));
        EXPECT_FALSE(page.HasTimer(2));
    });
    EXPECT_EQ(Boxes(), (Texts{"提示:没有新数据！"}));
    EXPECT_EQ(driver.MessageBoxes()[0].icon, ui::MessageIcon::Information);
}

}  // namespace
