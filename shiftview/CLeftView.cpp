/*
 * Turns the table kRecordKinds into a two-level tree and each selection into a call on the main
 * frame. Every node keeps its kind's code as item data, which OnSelChanged and FindKind read back.
 * The first fill takes another way: OnInitialUpdate posts a message, and its handler asks the
 * frame for the brief records without selecting a node.
 */
#include "CLeftView.h"

#include "CMainFrame.h"
#include "RecordKinds.h"

CLeftView::CLeftView() {
    GetTreeCtrl().onSelChanged = [this](HTREEITEM, HTREEITEM item, UINT) { OnSelChanged(item); };
    OnMessage(WM_SHOWPAYDATA, [this](WPARAM, LPARAM) { return OnShowPayData(); });
}

// The cast is unchecked, so this view must live inside a CMainFrame.
CMainFrame* CLeftView::Frame() const { return static_cast<CMainFrame*>(GetParentFrame()); }

void CLeftView::OnInitialUpdate() {
    CTreeView::OnInitialUpdate();
    images_.Create(16, 16, ILC_COLOR16 | ILC_MASK, 10, 0);
    // Ten copies of one picture, so any treeImage from 0 to 9 finds an icon.
    for (int i = 0; i < 10; ++i) images_.Add(ShiftglassIcon(128));
    CTreeCtrl& tree = GetTreeCtrl();
    tree.SetImageList(&images_, TVSIL_NORMAL);
    tree.setRootIsDecorated(true);
    // Null until the summary's own node exists, so in kRecordKinds that entry must stand before
    // the kinds marked underCashIncome.
    HTREEITEM cashIncome = nullptr;
    for (const RecordKind& kind : kRecordKinds) {
        HTREEITEM parent = kind.underCashIncome ? cashIncome : TVI_ROOT;
        HTREEITEM item =
            tree.InsertItem(kind.title, kind.treeImage, kind.treeImage, parent, TVI_LAST);
        tree.SetItemData(item, static_cast<DWORD_PTR>(kind.code));
        if (kind.code == kCashIncomeSummary) cashIncome = item;
    }
    tree.Expand(cashIncome, TVE_EXPAND);
    PostMessage(WM_SHOWPAYDATA);
}

LRESULT CLeftView::OnShowPayData() {
    Frame()->ShowBriefRecords();
    return 0;
}

void CLeftView::OnSelChanged(HTREEITEM item) {
    // With no node selected the right side keeps what it shows.
    if (item == nullptr) return;
    Frame()->ShowRecordKind(static_cast<SHORT>(GetTreeCtrl().GetItemData(item)));
}

// Looks at the top level and one level below it, each top node before its children; a node nested
// deeper would not be found.
HTREEITEM CLeftView::FindKind(SHORT kind) const {
    CTreeCtrl& tree = GetTreeCtrl();
    for (HTREEITEM root = tree.GetRootItem(); root; root = tree.GetNextSiblingItem(root)) {
        if (static_cast<SHORT>(tree.GetItemData(root)) == kind) return root;
        for (HTREEITEM child = tree.GetChildItem(root); child;
             child = tree.GetNextSiblingItem(child)) {
            if (static_cast<SHORT>(tree.GetItemData(child)) == kind) return child;
        }
    }
    return nullptr;
}
