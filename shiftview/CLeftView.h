// The tree of record kinds: the brief records, the cash income with its seven kinds below it,
// and the other kinds, each node carrying its kind's code. A change of selection, however it
// came, shows that kind.
#pragma once

#include "ui/image_list.h"
#include "ui/tree_ctrl.h"
#include "ui/views.h"

class CMainFrame;

// Posted to the tree at its first update: the brief records are shown once the window is up.
inline constexpr UINT WM_SHOWPAYDATA = 101;

class CLeftView : public CTreeView {
public:
    CLeftView();

    void OnInitialUpdate() override;
    LRESULT OnShowPayData();
    void OnSelChanged(HTREEITEM item);

    // The node of a kind; null for none.
    HTREEITEM FindKind(SHORT kind) const;

private:
    CMainFrame* Frame() const;

    CImageList images_;
};
