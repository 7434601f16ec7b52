// A frame as the records programs lay theirs out: a tree on the left, the record list above
// the lower list on the right, a status bar; it answers the views as a program's frame does
// and counts the wait cursor.
#pragma once

#include <QMainWindow>

#include <memory>

#include "common_records/CViewMain.h"
#include "common_records/CViewSub.h"
#include "common_records/RecordsFrame.h"
#include "common_records/RecordsHolder.h"
#include "ui/frame_wnd.h"
#include "ui/list_ctrl.h"
#include "ui/splitter_wnd.h"
#include "ui/status_bar.h"
#include "ui/tree_ctrl.h"
#include "ui/views.h"

namespace records_testing {

class RecordsTestFrame : public CFrameWnd, public IRecordsFrame {
public:
    explicit RecordsTestFrame(const IRecordsHolder& holder) {
        auto* bar = new CStatusBar(MainWindow());
        bar->SetIndicators({0, 1});
        SetStatusBar(bar);
        outer.CreateStatic(this, 1, 2);
        tree = outer.CreateView<CTreeView>(0, 0, QSize(180, 400));
        inner.CreateStatic(&outer, 2, 1, WS_CHILD | WS_VISIBLE,
                           static_cast<UINT>(outer.IdFromRowCol(0, 1)));
        upper = inner.CreateView<CViewMain>(0, 0, QSize(1000, 1000), holder,
                                            static_cast<IRecordsFrame&>(*this));
        lower = inner.CreateView<CViewSub>(1, 0, QSize(0, 0), holder,
                                           static_cast<IRecordsFrame&>(*this));
        upper->OnInitialUpdate();
        lower->OnInitialUpdate();
        MainWindow()->resize(1100, 640);
    }

    void SetStatusText(const std::string& text) override { SetMessageText(text); }
    CViewSub& SubView() override { return *lower; }
    SHORT ListMode() const override { return listMode; }
    void BeginWaitCursor() override {
        ++waitDepth;
        ++waitShown;
    }
    void EndWaitCursor() override { --waitDepth; }

    std::string Status() const { return GetStatusBar()->GetPaneText(0); }
    // Row 0 of the right-hand side as the tree gives it: its share of the height.
    void ShowUpper(int fifths) {
        const int height = inner.Widget()->height();
        inner.SetRowInfo(0, height * fifths / 5, 50);
        inner.RecalcLayout();
    }

    CSplitterWnd outer, inner;
    CTreeView* tree = nullptr;
    CViewMain* upper = nullptr;
    CViewSub* lower = nullptr;
    SHORT listMode = 0;
    int waitDepth = 0;
    int waitShown = 0;
};

}  // namespace records_testing
