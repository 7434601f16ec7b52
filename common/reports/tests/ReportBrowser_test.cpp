// The pages as a browser engine shows them: each read from its file by the web control, its
// title back in Chinese and its table's text as the cafe reads it, markup characters of the
// records among the text rather than in the markup.
#include <QDialog>
#include <QDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

#include "ReportFixture.h"
#include "ui/dialog.h"
#include "ui/list_ctrl.h"
#include "ui/screenshot.h"
#include "ui/web_browser.h"
#include "ui_testing/ui_test.h"

namespace {

using namespace report_testing;

// A dialog that holds only the web control. Both the layout and the control have the dialog's
// window as parent, so Qt deletes them with it and browser must not be used after the viewer is
// gone.
class PageViewer : public CDialog {
public:
    PageViewer() {
        auto* layout = new QVBoxLayout(Dialog());
        browser = new CWebBrowser2(Dialog());
        ui::SetControlId(browser, 1000);
        layout->addWidget(browser);
        Dialog()->resize(1000, 560);
    }
    CWebBrowser2* browser;
};

// Writes each page to a file, then reads it back as text from the browser engine. The engine has
// decoded the character set and the entities by then, so the expected texts are given as a reader
// sees them, not as the file spells them.
class RenderedPages : public ReportFixture {
protected:
    void SetUp() override { AddDayOfRecords(); }

    // What the engine made of a page; a field stays empty if its wait ran out, and the comparison
    // then fails.
    struct Shown {
        std::string title, text;
    };
    // Loads the file into the web control of a dialog; with a name, keeps a screenshot.
    Shown Show(const std::string& path, const std::string& screenshot = {}) {
        Shown shown;
        PageViewer viewer;
        bool loaded = false;
        // Set before Navigate, so that a page that loads at once is not missed.
        viewer.browser->onDocumentComplete = [&](const std::string&) { loaded = true; };
        // Registered before DoModal, which returns only when the dialog has ended; the script does
        // its work while the dialog runs, and shown is complete only afterwards.
        driver.OnNextDialog([&](ui_testing::DialogScript& script) {
            viewer.browser->Navigate("file://" + path);
            EXPECT_TRUE(script.WaitUntil([&] { return loaded; }, 30000)) << path;
            shown.title = viewer.browser->GetLocationName();
            bool read = false;
            // The text comes through a callback and perhaps later, so read marks its arrival; the
            // wait below also keeps read in scope for it.
            viewer.browser->GetDocumentText([&](const std::string& text) {
                shown.text = text;
                read = true;
            });
            EXPECT_TRUE(script.WaitUntil([&] { return read; }, 10000));
            // A condition that is never true turns WaitUntil into a plain pause of the whole 1500,
            // so its result is not checked.
            if (!screenshot.empty()) {
                // Let the engine paint what it laid out.
                script.WaitUntil([] { return false; }, 1500);
                EXPECT_TRUE(ui::SaveWindowPng(
                    viewer.Dialog(), QDir::currentPath().toStdString() + "/" + screenshot));
            }
        });
        viewer.DoModal();
        return shown;
    }

    // One page to write and show: write must return 1, title is compared whole, and screenshot may
    // be null for none.
    struct PageCase {
        const char* file;
        std::function<SHORT(const std::string&)> write;
        const char* title;
        std::vector<std::string> texts;  // in the page's text, in this order
        const char* screenshot;
    };
    // Each page written, shown, its title and its texts found in order.
    void ExpectPages(const std::vector<PageCase>& cases) {
        for (const auto& c : cases) {
            const std::string path = PathOf(c.file);
            // ASSERT leaves ExpectPages here, so one page that cannot be written ends the
            // remaining cases.
            ASSERT_EQ(c.write(path), 1) << c.file;
            // A std::string must not be built from a null pointer, so a missing screenshot name
            // becomes an empty one.
            const Shown shown = Show(path, c.screenshot ? c.screenshot : "");
            EXPECT_EQ(shown.title, c.title) << c.file;
            std::size_t at = 0;
            for (const std::string& expected : c.texts) {
                const std::size_t found = shown.text.find(expected, at);
                EXPECT_NE(found, std::string::npos) << c.file << ": " << expected << "\n"
                                                    << shown.text;
                // The search goes on behind the last find, so a word that occurs twice needs both
                // places: on the stock-taking page 盘赢 must follow 可乐 and is not satisfied by the
                // heading 盘赢/盘亏. A text not found leaves at as it was.
                if (found != std::string::npos) at = found + expected.size();
            }
        }
    }

    ui_testing::ScriptedModalDriver driver;
};

TEST_F(RenderedPages, EachKindShowsItsTitleAndItsTable) {
    CHtmlReport writer = Writer();
    CListCtrl list;
    list.InsertColumn(0, "会员编号");
    list.InsertColumn(1, "消费次数");
    list.InsertColumn(2, "消费金额");
    list.InsertItem(0, "M<1>");
    list.SetItemText(0, 1, "3");
    list.SetItemText(0, 2, "￥12.50");
    // WriteDutySummary takes exactly kSummaryFigureCount figures and returns 0 for another count.
    std::vector<std::string> figures(kSummaryFigureCount, "￥0.00");
    // The one figure unlike the rest, so finding it between its own label and the next shows that
    // it stands in the right row.
    figures[14] = "￥619.99";
    ExpectPages({
        {"cash.htm",
         [&](auto& p) { return writer.WriteCashIncome(CashIncome(kMorning).get(), p); },
         "现金收入记录",
         {"查询结果报表 现金收入记录", "收入来源", "网吧名称", "普通用户消费收入", "￥15.00",
          "￥14.99", "2004/05/01 09:15", "一号店<&\"?>", "其它收入", "累计金额", "￥-33.00",
          "￥-33.01"},
         "cash_income_page.png"},
        {"sell.htm",
         [&](auto& p) { return writer.WriteSell(Sell(kMorning).get(), p); },
         "小商品销售记录",
         {"可乐<大>", "￥1.50", "3", "￥4.50", "现金现结", "累计金额", "￥49.50"},
         nullptr},
        {"event.htm",
         [&](auto& p) { return writer.WriteEvent(Events(kMorning).get(), p); },
         "事件记录",
         {"停电", "张三", "打架", "<b>重要</b>"},
         nullptr},
        {"debts.htm",
         [&](auto& p) { return writer.WriteBadDebts(BadDebts(kMorning).get(), p); },
         "坏帐记录",
         {"坏帐原因", "007", "￥3.50", "跑单&\"没付\""},
         nullptr},
        {"staff.htm",
         [&](auto& p) { return writer.WriteStafferUse(StafferUse(kMorning).get(), p); },
         "工作人员使用记录",
         {"工作人员用户编号", "S01", "S<02>"},
         nullptr},
        {"sale.htm",
         [&](auto& p) { return writer.WriteRsvSale(RsvSale(kMorning).get(), p); },
         "会员储值卡销售记录",
         {"储值卡会员开户", "T<9>", "包时间会员延长有效期", "￥190.00"},
         nullptr},
        {"consume.htm",
         [&](auto& p) { return writer.WriteRsvConsume(RsvConsume(kMorning).get(), p); },
         "会员储值卡消费记录",
         {"M&2", "￥0.01", "￥1.26"},
         nullptr},
        {"duty.htm",
         [&](auto& p) { return writer.WriteExchangeDuty(Duties().get(), p); },
         "交接班记录",
         {"前班未结帐预付款", "储值金", "2004/04/30晚班", "2004/05/01早班<1>", "2004/05/01 08:30",
          "张&三", "￥123.45", "￥120.00", "￥70.00", "2004/05/02 00:30"},
         "exchange_duty_page.png"},
        {"summary.htm",
         [&](auto& p) {
             // The name given here shows in the heading but not in the title, which stays 统计报表.
             return writer.WriteDutySummary("一号店_2004年05月", Duties().get(), figures, p);
         },
         "统计报表",
         {"统计报表 一号店_2004年05月", "统计数据", "统计项目", "普通用户消费应收款",
          "交接班实际点得现金总额", "￥619.99", "交接班入帐现金总额", "交接班记录",
          "前班未结帐预付款", "2004/04/30晚班", "2004/05/01中班", "￥-1.00", "2004/05/02 00:30"},
         "duty_summary_page.png"},
        {"users.htm",
         [&](auto& p) { return writer.WriteUserInfo(Users(kMorning).get(), p); },
         "用户及机器使用历史记录",
         {"用户及机器使用历史记录报表", "IP地址", "李<四>&\"?\"", "身份证", "192.168.0.11",
          "192.168.0.13", "192.168.0.14"},
         nullptr},
        {"members.htm",
         [&](auto& p) { return writer.WriteListCtrl(&list, p); },
         "会员消费统计报表",
         {"会员消费统计报表", "M<1>", "￥12.50"},
         nullptr},
    });
    // The hand-over page leaves the open duty out.
    EXPECT_EQ(Show(PathOf("duty.htm")).text.find("中班"), std::string::npos);
}

TEST_F(RenderedPages, EachGoodsPageShowsItsRecordsWithTheirItems) {
    AddGoodsRecords();
    CHtmlReport writer = Writer(commodity.get());
    // In the first purchase the items add up to the total shown above them: 24 times ￥1.50 is
    // ￥36.00, and ￥7.05 more makes ￥43.05. The stock page must show counts of 0 and -3 as well.
    ExpectPages({
        {"storage.htm",
         [&](auto& p) { return writer.WriteStorage(StorageList().get(), p); },
         "小商品库存",
         {"查询结果报表 小商品库存", "商品名称", "数量", "可乐", "12", "<b>薯片</b>&", "0",
          "口香糖", "-3"},
         "goods_storage_page.png"},
        {"stock.htm",
         [&](auto& p) { return writer.WriteStock(Purchases().get(), p); },
         "小商品进货记录",
         {"进货编号", "1083374100", "2004/05/01 09:15", "张三", "B-1", "甲公司\"总店\"", "￥43.05",
          "进价(单价)", "可乐", "24", "￥1.50", "￥36.00", "<b>薯片</b>&", "￥7.05", "1083377700",
          "￥0.00"},
         "goods_stock_page.png"},
        {"check.htm",
         [&](auto& p) { return writer.WriteCheck(Checks().get(), p); },
         "小商品盘点记录",
         {"盘点编号", "1083380000", "2004/05/01 11:53", "李四", "月底<盘点>", "盘赢/盘亏", "可乐",
          "盘赢", "2", "口香糖", "盘亏", "5", "1083390000", "2004/05/01 14:40"},
         "goods_check_page.png"},
    });
}

}  // namespace
