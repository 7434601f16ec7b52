// A static splitter: a fixed grid of panes (views, or splitters of their own) with bars between
// them that the operator may drag.
//
// (1) Every row but the last gets its ideal height; an ideal below the row's minimum closes the
//     row: height 0, its panes hidden.
// (2) No row gets more than the height left; the last row takes the rest (never below 0).
// (3) Columns alike, across the width.
// (4) A bar of kSplitterBarWidth pixels lies between neighbouring rows (columns), also beside a
//     closed one, so the operator can drag it open again; a drag sets the ideal of the row
//     above (the column to the left) and lays the splitter out again.
// (5) SetRowInfo and SetColumnInfo take effect at RecalcLayout; a resize lays out at once.
#pragma once

#include <QSize>

#include <memory>
#include <utility>
#include <vector>

#include "ui/wnd.h"

class CFrameWnd;

inline constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;

class CSplitterWnd : public CWnd {
public:
    static constexpr int kSplitterBarWidth = 4;

    CSplitterWnd();
    ~CSplitterWnd() override;

    // A grid of rows x columns (each 1 to 16). The parent is a frame, whose client area the
    // splitter fills, or another splitter, whose pane of id (IdFromRowCol) it becomes.
    // WS_BORDER draws a border round the panes.
    BOOL CreateStatic(CWnd* parent, int rows, int columns, DWORD style = WS_CHILD | WS_VISIBLE,
                      UINT id = AFX_IDW_PANE_FIRST);
    // The pane at (row, column) is the view, which the splitter then owns; the initial size
    // gives the column its ideal width and the row its ideal height. The frame's first view
    // becomes its active view; a pane that takes the focus becomes it later.
    BOOL CreateView(int row, int column, std::unique_ptr<CWnd> view, QSize initialSize);
    template <class View, class... Args>
    View* CreateView(int row, int column, QSize initialSize, Args&&... args) {
        auto view = std::make_unique<View>(std::forward<Args>(args)...);
        View* made = view.get();
        return CreateView(row, column, std::move(view), initialSize) ? made : nullptr;
    }

    CWnd* GetPane(int row, int column) const;
    int IdFromRowCol(int row, int column) const {
        return static_cast<int>(AFX_IDW_PANE_FIRST) + row * 16 + column;
    }
    int GetRowCount() const { return static_cast<int>(rows_.size()); }
    int GetColumnCount() const { return static_cast<int>(columns_.size()); }
    CFrameWnd* GetParentFrame() const { return frame_; }

    // (1) to (5).
    void SetRowInfo(int row, int ideal, int minimum);
    void SetColumnInfo(int column, int ideal, int minimum);
    // The size the row (column) has now, and its minimum.
    void GetRowInfo(int row, int& current, int& minimum) const;
    void GetColumnInfo(int column, int& current, int& minimum) const;
    void RecalcLayout();

    // For the bars: the operator dragged the bar after row (column) index to a position.
    void DragRowBar(int row, int position);
    void DragColumnBar(int column, int position);

private:
    struct Line {
        int ideal = 0;
        int minimum = 0;
        int current = 0;
    };
    struct Pane {
        CWnd* window = nullptr;
        std::unique_ptr<CWnd> owned;
    };
    static void LayOutLine(std::vector<Line>& lines, int total);
    Pane* PaneAt(int row, int column);
    void AttachPane(int row, int column, CWnd* window);

    std::vector<Line> rows_, columns_;
    std::vector<Pane> panes_;  // row by row
    std::vector<QWidget*> rowBars_, columnBars_;
    CFrameWnd* frame_ = nullptr;
};
