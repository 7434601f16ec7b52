// The tree of the goods program: six nodes at the root, each naming what the main list shows.
#pragma once

#include <array>

#include "GoodsIds.h"
#include "ui/image_list.h"
#include "ui/tree_ctrl.h"
#include "ui/views.h"

class CMainFrame;

class CLeftView : public CTreeView {
public:
    explicit CLeftView(CMainFrame& frame);

    void OnInitialUpdate() override;
    // Makes the node's item the tree's current item; any other number does nothing.
    void SelectNode(int node);
    HTREEITEM NodeItem(int node) const;

private:
    CMainFrame& frame_;
    CImageList images_;
    std::array<HTREEITEM, kNodeCount> items_{};
};
