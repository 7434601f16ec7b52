// Views: the windows in a frame's panes. A list view and a tree view are a report list and a
// tree that live in a pane (of a splitter, or the frame's client area) and reach the frame.
#pragma once

#include "ui/wnd.h"

class CFrameWnd;
class CListCtrl;
class CTreeCtrl;

class CView : public CWnd {
public:
    explicit CView(QWidget* widget) : CWnd(widget) {}

    // The frame whose pane the view is; null before it is placed in one.
    CFrameWnd* GetParentFrame() const;
    // After the frame and its panes are made; the program calls it once.
    virtual void OnInitialUpdate() {}
};

class CListView : public CView {
public:
    CListView();
    CListCtrl& GetListCtrl() const;
};

class CTreeView : public CView {
public:
    CTreeView();
    CTreeCtrl& GetTreeCtrl() const;
};
