/*
 * Shows the root nodes of the goods tree and passes each choice on to the frame. The node number
 * ties it together: it indexes the texts, icons and items and is stored as item data, from which
 * the selection handler reads it back for SwitchToNode.
 */
#include "CLeftView.h"

#include "CMainFrame.h"
#include "ui/resources.h"

namespace {

// Texts and icons are indexed by node number, so both tables must keep the order of the node
// constants.
constexpr const char* kNodeTexts[kNodeCount] = {"商品类别", "折扣设置", "库存",
                                                "进货记录", "销售记录", "盘点记录"};
constexpr UINT kNodeIcons[kNodeCount] = {IDR_MAINFRAME, IDI_DISCOUNT, IDI_STORAGE,
                                         IDI_STOCK,     IDI_SELL,     IDI_CHECK};

}  // namespace

const char* NodeText(int node) { return node >= 0 && node < kNodeCount ? kNodeTexts[node] : ""; }

UINT NodeIcon(int node) { return node >= 0 && node < kNodeCount ? kNodeIcons[node] : 0; }

CLeftView::CLeftView(CMainFrame& frame) : frame_(frame) {
    images_.Create(16, 16, ILC_COLOR32 | ILC_MASK, kNodeCount, 0);
    // A missing icon is replaced by an empty one, because an image's index has to equal its node
    // number.
    for (UINT icon : kNodeIcons) images_.Add(ui::LoadIconResource(icon).value_or(QIcon()));
    CTreeCtrl& tree = GetTreeCtrl();
    tree.setRootIsDecorated(true);
    tree.onSelChanged = [this](HTREEITEM, HTREEITEM item, UINT) {
        if (item != nullptr) frame_.SwitchToNode(static_cast<int>(GetTreeCtrl().GetItemData(item)));
    };
}

void CLeftView::OnInitialUpdate() {
    CTreeCtrl& tree = GetTreeCtrl();
    tree.SetImageList(&images_, TVSIL_NORMAL);
    for (int node = 0; node < kNodeCount; ++node) {
        items_[node] = tree.InsertItem(kNodeTexts[node], node, node);
        tree.SetItemData(items_[node], static_cast<DWORD_PTR>(node));
    }
}

void CLeftView::SelectNode(int node) {
    // The items are null until OnInitialUpdate has inserted them.
    if (node < 0 || node >= kNodeCount || items_[node] == nullptr) return;
    GetTreeCtrl().SelectItem(items_[node]);
}

HTREEITEM CLeftView::NodeItem(int node) const {
    return node >= 0 && node < kNodeCount ? items_[node] : nullptr;
}
