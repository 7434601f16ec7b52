#include "ui/splitter_wnd.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>

#include "ui/frame_wnd.h"

namespace {

CSplitterWnd* OwnerOf(const QWidget* widget) {
    return dynamic_cast<CSplitterWnd*>(CWnd::FromWidget(widget));
}

// The splitter's own window: it lays its panes out whenever its size changes (5).
class SplitterArea : public QWidget {
protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (CSplitterWnd* owner = OwnerOf(this)) owner->RecalcLayout();
    }
};

// A bar between two rows (horizontal) or two columns (vertical) (4).
class SplitterBar : public QWidget {
public:
    SplitterBar(QWidget* area, bool betweenRows, int index)
        : QWidget(area), betweenRows_(betweenRows), index_(index) {
        setCursor(betweenRows ? Qt::SplitVCursor : Qt::SplitHCursor);
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Mid);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override { Drag(event); }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (event->buttons() & Qt::LeftButton) Drag(event);
    }

private:
    void Drag(QMouseEvent* event) {
        CSplitterWnd* owner = OwnerOf(parentWidget());
        if (owner == nullptr) return;
        const QPoint at = mapToParent(event->position().toPoint());
        if (betweenRows_) {
            owner->DragRowBar(index_, at.y());
        } else {
            owner->DragColumnBar(index_, at.x());
        }
    }
    bool betweenRows_;
    int index_;
};

// A pane that takes the focus becomes the frame's active view.
class ActivatesView : public QObject {
public:
    ActivatesView(QObject* parent, CFrameWnd* frame, CWnd* view)
        : QObject(parent), frame_(frame), view_(view) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) frame_->SetActiveView(view_);
        return false;
    }

private:
    CFrameWnd* frame_;
    CWnd* view_;
};

}  // namespace

CSplitterWnd::CSplitterWnd() : CWnd(new SplitterArea) {}

CSplitterWnd::~CSplitterWnd() {
    // The owned views go before the splitter's window, which would delete theirs.
    for (Pane& pane : panes_) pane.owned.reset();
}

BOOL CSplitterWnd::CreateStatic(CWnd* parent, int rows, int columns, DWORD style, UINT id) {
    if (parent == nullptr || rows < 1 || rows > 16 || columns < 1 || columns > 16 ||
        !panes_.empty())
        return FALSE;
    QWidget* area = Widget();
    if (auto* splitter = dynamic_cast<CSplitterWnd*>(parent)) {
        const int index = static_cast<int>(id) - static_cast<int>(AFX_IDW_PANE_FIRST);
        const int row = index / 16, column = index % 16;
        if (index < 0 || splitter->PaneAt(row, column) == nullptr ||
            splitter->PaneAt(row, column)->window != nullptr)
            return FALSE;
        area->setParent(splitter->Widget());
        frame_ = splitter->frame_;
        splitter->AttachPane(row, column, this);
    } else if (auto* frame = dynamic_cast<CFrameWnd*>(parent)) {
        frame->SetCentralWidget(area);
        frame_ = frame;
    } else {
        area->setParent(parent->Widget());
    }
    rows_.assign(static_cast<std::size_t>(rows), Line{});
    columns_.assign(static_cast<std::size_t>(columns), Line{});
    panes_.resize(static_cast<std::size_t>(rows * columns));
    for (int r = 0; r + 1 < rows; ++r) rowBars_.push_back(new SplitterBar(area, true, r));
    for (int c = 0; c + 1 < columns; ++c) columnBars_.push_back(new SplitterBar(area, false, c));
    if (style & WS_BORDER) area->setContentsMargins(1, 1, 1, 1);
    area->setVisible((style & WS_VISIBLE) != 0 || area->parentWidget() == nullptr);
    return TRUE;
}

CSplitterWnd::Pane* CSplitterWnd::PaneAt(int row, int column) {
    if (row < 0 || column < 0 || row >= GetRowCount() || column >= GetColumnCount()) return nullptr;
    return &panes_[static_cast<std::size_t>(row * GetColumnCount() + column)];
}

void CSplitterWnd::AttachPane(int row, int column, CWnd* window) {
    PaneAt(row, column)->window = window;
    RecalcLayout();
}

BOOL CSplitterWnd::CreateView(int row, int column, std::unique_ptr<CWnd> view, QSize initialSize) {
    Pane* pane = PaneAt(row, column);
    if (pane == nullptr || pane->window != nullptr || view == nullptr || view->Widget() == nullptr)
        return FALSE;
    CWnd* window = view.get();
    pane->owned = std::move(view);
    window->Widget()->setParent(Widget());
    window->Widget()->show();
    columns_[static_cast<std::size_t>(column)].ideal = std::max(0, initialSize.width());
    rows_[static_cast<std::size_t>(row)].ideal = std::max(0, initialSize.height());
    if (frame_ != nullptr) {
        if (frame_->GetActiveView() == nullptr) frame_->SetActiveView(window);
        window->Widget()->installEventFilter(new ActivatesView(window->Widget(), frame_, window));
    }
    AttachPane(row, column, window);
    return TRUE;
}

CWnd* CSplitterWnd::GetPane(int row, int column) const {
    auto* self = const_cast<CSplitterWnd*>(this);
    Pane* pane = self->PaneAt(row, column);
    return pane != nullptr ? pane->window : nullptr;
}

void CSplitterWnd::SetRowInfo(int row, int ideal, int minimum) {
    if (row < 0 || row >= GetRowCount()) return;
    rows_[static_cast<std::size_t>(row)].ideal = ideal;
    rows_[static_cast<std::size_t>(row)].minimum = std::max(0, minimum);
}

void CSplitterWnd::SetColumnInfo(int column, int ideal, int minimum) {
    if (column < 0 || column >= GetColumnCount()) return;
    columns_[static_cast<std::size_t>(column)].ideal = ideal;
    columns_[static_cast<std::size_t>(column)].minimum = std::max(0, minimum);
}

void CSplitterWnd::GetRowInfo(int row, int& current, int& minimum) const {
    current = minimum = 0;
    if (row < 0 || row >= GetRowCount()) return;
    current = rows_[static_cast<std::size_t>(row)].current;
    minimum = rows_[static_cast<std::size_t>(row)].minimum;
}

void CSplitterWnd::GetColumnInfo(int column, int& current, int& minimum) const {
    current = minimum = 0;
    if (column < 0 || column >= GetColumnCount()) return;
    current = columns_[static_cast<std::size_t>(column)].current;
    minimum = columns_[static_cast<std::size_t>(column)].minimum;
}

void CSplitterWnd::LayOutLine(std::vector<Line>& lines, int total) {
    int left = std::max(0, total);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        Line& line = lines[i];
        // (1) Too small to be of use: closed. (2) Never more than what is left.
        line.current = line.ideal < line.minimum ? 0 : std::min(std::max(line.ideal, 0), left);
        left -= line.current;
    }
    if (!lines.empty()) lines.back().current = left;
}

void CSplitterWnd::RecalcLayout() {
    QWidget* area = Widget();
    if (area == nullptr || panes_.empty()) return;
    const QRect inside = area->contentsRect();
    const int bar = kSplitterBarWidth;
    LayOutLine(rows_, inside.height() - (GetRowCount() - 1) * bar);
    LayOutLine(columns_, inside.width() - (GetColumnCount() - 1) * bar);
    int y = inside.top();
    for (int r = 0; r < GetRowCount(); ++r) {
        const int height = rows_[static_cast<std::size_t>(r)].current;
        int x = inside.left();
        for (int c = 0; c < GetColumnCount(); ++c) {
            const int width = columns_[static_cast<std::size_t>(c)].current;
            if (CWnd* window = GetPane(r, c); window != nullptr && window->Widget() != nullptr) {
                window->Widget()->setGeometry(x, y, width, height);
                window->Widget()->setVisible(width > 0 && height > 0);
            }
            if (r == 0 && c + 1 < GetColumnCount())
                columnBars_[static_cast<std::size_t>(c)]->setGeometry(x + width, inside.top(), bar,
                                                                      inside.height());
            x += width + bar;
        }
        if (r + 1 < GetRowCount())
            rowBars_[static_cast<std::size_t>(r)]->setGeometry(inside.left(), y + height,
                                                               inside.width(), bar);
        y += height + bar;
    }
    for (QWidget* b : rowBars_) b->raise();
    for (QWidget* b : columnBars_) b->raise();
}

void CSplitterWnd::DragRowBar(int row, int position) {
    if (row < 0 || row + 1 >= GetRowCount()) return;
    int top = Widget()->contentsRect().top();
    for (int r = 0; r < row; ++r)
        top += rows_[static_cast<std::size_t>(r)].current + kSplitterBarWidth;
    rows_[static_cast<std::size_t>(row)].ideal = std::max(0, position - top);
    RecalcLayout();
}

void CSplitterWnd::DragColumnBar(int column, int position) {
    if (column < 0 || column + 1 >= GetColumnCount()) return;
    int left = Widget()->contentsRect().left();
    for (int c = 0; c < column; ++c)
        left += columns_[static_cast<std::size_t>(c)].current + kSplitterBarWidth;
    columns_[static_cast<std::size_t>(column)].ideal = std::max(0, position - left);
    RecalcLayout();
}
