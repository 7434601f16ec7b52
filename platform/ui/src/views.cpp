#include "ui/views.h"

#include "ui/frame_wnd.h"
#include "ui/list_ctrl.h"
#include "ui/tree_ctrl.h"

CFrameWnd* CView::GetParentFrame() const {
    if (Widget() == nullptr) return nullptr;
    // The frame's window holds every pane, however deep its splitters go.
    return dynamic_cast<CFrameWnd*>(CWnd::FromWidget(Widget()->window()));
}

CListView::CListView() : CView(new CListCtrl) {}

CListCtrl& CListView::GetListCtrl() const { return *static_cast<CListCtrl*>(Widget()); }

CTreeView::CTreeView() : CView(new CTreeCtrl) {}

CTreeCtrl& CTreeView::GetTreeCtrl() const { return *static_cast<CTreeCtrl*>(Widget()); }
