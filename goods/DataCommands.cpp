// The frame's data maintenance: delete the chosen rows of the node shown, back the database up,
// restore it from a backup, and the report of the node shown.
#include <cstdlib>
#include <functional>

#include "CDatabaseHolder.h"
#include "CLeftView.h"
#include "CMainFrame.h"
#include "CMainView.h"
#include "CSubView.h"
#include "FeldspinPtr.h"
#include "GoodsIds.h"
#include "common_admin/DatabaseBackup.h"
#include "common_binding/Binding.h"
#include "common_reports/CHtmlReport.h"
#include "common_reports/ReportRun.h"
#include "ui/list_ctrl.h"

namespace {

// Backup and restore are both handed this one set, so they work with the same file filter and the
// same list of tables.
const admin::DatabaseBackupTexts kBackupTexts{
    "小卖部数据备份文件(*.mdb)|*.mdb|",
    "小卖部数据备份",
    "备份小卖部数据完成！",
    "备份小卖部数据失败！",
    "导入小卖部数据失败，请关闭“服务版主程序”后重试！",
    {"ComTab_CommodityType", "ComTab_CommodityDiscount", "ComTab_Stock", "ComTab_StockItem",
     "ComTab_Check", "ComTab_CheckItem", "ComTab_Sell", "ComTab_Storage"},
};

// The question before the rows of a node go; none where nothing is deleted.
constexpr const char* kDeleteQuestions[kNodeCount] = {
    "删除“商品类型”后对应的“库存”也将被删除，是否真的要删除？",
    "真的删除这些“折扣设置”吗？",
    nullptr,
    "真的删除这些“进货”记录吗？",
    "真的删除这些“销售”记录吗？",
    "真的删除这些“盘点”记录吗？",
};

// What the deletion of a node's rows does: the removal of one row (the objects made once,
// before the first) and the kept results it makes stale.
struct Deletion {
    // Empty for a node without deletions; calling it then would throw std::bad_function_call.
    std::function<void(const CListCtrl& list, int row)> remove;
    // A list, because one removal can outdate more than one kind: goods take their storage with
    // them.
    std::vector<GoodsKind> stale;
    bool detail = false;  // the node shows a record's items below
};

// Makes the node's business objects before any row is touched and lets the closure carry them, so
// one set serves all the selected rows. The connection is a plain pointer borrowed from theHolder,
// which has to stay open as long as the closure is used.
Deletion DeletionOf(int node) {
    _Connection* connection = theHolder.m_pConn.get();
    switch (node) {
        case kNodeGoods: {
            auto goods = CreateForCall<Ibus_CommodityOPtr>(CLSID_bus_CommodityO);
            auto storage = CreateForCall<Ibus_StorageOPtr>(CLSID_bus_StorageO);
            // Column 0 identifies the good, column 1 is the name its storage is removed by. Both
            // are read as text from the list, so a change of this node's columns has to be
            // followed here.
            return {[=](const CListCtrl& list, int row) {
                        goods.Remove(list.GetItemText(row, 0), connection);
                        storage.RemoveByCommodityName(list.GetItemText(row, 1), connection);
                    },
                    {GoodsKind::Goods, GoodsKind::Storage}};
        }
        case kNodeDiscount: {
            auto discounts =
                CreateForCall<Ibus_CommodityDiscountOPtr>(CLSID_bus_CommodityDiscountO);
            return {[=](const CListCtrl& list, int row) {
                        discounts.Remove(list.GetItemText(row, 0), connection);
                    },
                    {GoodsKind::Discount}};
        }
        case kNodeStock: {
            auto purchases = CreateForCall<Ibus_StockOPtr>(CLSID_bus_StockO);
            return {[=](const CListCtrl& list, int row) {
                        // The purchase number comes from the text of column 0: "12" gives 12, and
                        // text that does not start with a number gives 0.
                        const auto number = static_cast<LONG>(
                            std::strtol(list.GetItemText(row, 0).c_str(), nullptr, 10));
                        purchases.Remove(number, connection);
                    },
                    {GoodsKind::Stock},
                    true};
        }
        case kNodeSell: {
            auto sales = CreateForCall<Ibus_SellOPtr>(CLSID_bus_SellO);
            return {[=](const CListCtrl& list, int row) {
                        // The sale's number lies in the row's item data, not in a column, so
                        // whatever fills the list has to set it for each row.
                        sales.Remove(static_cast<LONG>(list.GetItemData(row)), connection);
                    },
                    {GoodsKind::Sell}};
        }
        case kNodeCheck: {
            auto checks = CreateForCall<Ibus_CheckOPtr>(CLSID_bus_CheckO);
            return {[=](const CListCtrl& list, int row) {
                        checks.Remove(static_cast<LONG>(list.GetItemData(row)), connection);
                    },
                    {GoodsKind::Check},
                    true};
        }
        // The storage node would end here too, but OnDataDelete returns before that because its
        // question is null.
        default:
            return {};
    }
}

}  // namespace

// Asks one question for the whole selection, then takes the rows one at a time, database first and
// list second. No transaction is opened around the loop, so each row is a step of its own.
void CMainFrame::OnDataDelete() {
    CListCtrl& list = m_pMainView->GetListCtrl();
    const int count = list.GetSelectedCount();
    if (count == 0) {
        MessageBox("请先选择删除的项目！", "提示", MB_ICONEXCLAMATION);
        return;
    }
    const int node = m_nCurrentNode;
    // The range is tested before the table is indexed, as kNoNode is -1. A null question marks a
    // node whose rows are not deleted from here.
    if (node < 0 || node >= kNodeCount || kDeleteQuestions[node] == nullptr) return;
    if (MessageBox(kDeleteQuestions[node], "提示", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    // Made only after the answer Yes, so a refused question creates no objects.
    const Deletion deletion = DeletionOf(node);
    // A refused removal stops here: its row stays and the error is shown.
    for (int i = 0; i < count; ++i) {
        // The search starts from the top each time, because deleting a row moves the later ones
        // up: with rows 2 and 5 selected, the second is at 4 once row 2 is gone.
        const int row = list.GetNextItem(-1, LVNI_SELECTED);
        if (row < 0) break;
        deletion.remove(list, row);
        list.DeleteItem(row);
        for (GoodsKind kind : deletion.stale) m_pMainView->DropKept(kind);
        // The items below may belong to the record just removed. Only the rows go; the headings
        // stay.
        if (deletion.detail) m_pSubView->GetListCtrl().DeleteAllItems();
        m_pLeftView->SelectNode(node);
    }
}

void CMainFrame::OnDataBackup() {
    admin::BackUpDatabase(this, theHolder.m_pConn.get(), theHolder.m_strAppDir, kBackupTexts);
}

void CMainFrame::OnDataRestore() {
    switch (admin::RestoreDatabase(this, theHolder.m_pConn.get(), theHolder.m_strAppDir,
                                   kBackupTexts)) {
        case admin::RestoreOutcome::Restored:
            // The kept results were read from the database just replaced, so they all go before
            // the goods node is shown.
            m_pMainView->DropAllKept();
            EndOnNode(kNodeGoods);
            return;
        case admin::RestoreOutcome::Closed:
            // Nothing works without the database: the program ends.
            theHolder.m_nOpened = 0;
            // Posted and not sent, so this handler returns before the window handles the close;
            // m_nOpened is already 0 by then.
            PostMessage(WM_CLOSE);
            return;
        // The database is still the one in use, so the kept results and the node shown stay as
        // they are.
        case admin::RestoreOutcome::Cancelled:
        case admin::RestoreOutcome::Refused:
            return;
    }
}

// Picks the report by the node shown and has it written from the rows the main view keeps for that
// kind.
void CMainFrame::OnDataReport() {
    struct Report {
        GoodsKind kind;
        const char* proposedName;
        SHORT (CHtmlReport::*write)(_Recordset*, const std::string&);
    };
    // The rows follow the order of the nodes from kNodeStorage on, since the node's number gives
    // the index: kNodeSell is 4, less 2 is 2, the sales report. A new row has to stand at its
    // node's place.
    static constexpr Report kReports[] = {
        {GoodsKind::Storage, "库存报表", &CHtmlReport::WriteStorage},
        {GoodsKind::Stock, "进货记录报表", &CHtmlReport::WriteStock},
        {GoodsKind::Sell, "销售记录报表", &CHtmlReport::WriteSell},
        {GoodsKind::Check, "盘点记录报表", &CHtmlReport::WriteCheck},
    };
    // Goods, discounts and no node at all have no report; without this test their index would fall
    // below 0.
    if (m_nCurrentNode < kNodeStorage || m_nCurrentNode > kNodeCheck) return;
    const Report& report = kReports[m_nCurrentNode - kNodeStorage];
    reports::RunReport(this, {theHolder.m_strAppDir, report.proposedName, reports::kErrorCaption},
                       [&](const std::string& path) {
                           // What the list shows: nothing once a deletion dropped it.
                           CHtmlReport writer(theHolder.m_pCurrency, theHolder.m_pConn.get(),
                                              theHolder.m_strAppDir);
                           return (writer.*report.write)(m_pMainView->Kept(report.kind).get(),
                                                         path);
                       });
}
