// A frame's panes as the administrative programs lay them out: a tree on the left, two lists
// on the right in a splitter of their own; the tree's right click and selection rules; the
// banner band's image.
#include <QContextMenuEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "ui/frame_wnd.h"
#include "ui/image_list.h"
#include "ui/list_ctrl.h"
#include "ui/rebar.h"
#include "ui/splitter_wnd.h"
#include "ui/tree_ctrl.h"
#include "ui/views.h"
#include "ui_testing/ui_test.h"

namespace {

// The frame takes the tree's right clicks as the programs' frames do: the item under the
// point selected first, then (here) recorded instead of a menu.
class PanesFrame : public CFrameWnd {
public:
    void OnContextMenu(CWnd* window, const QPoint& screenPoint) override {
        auto* tree = dynamic_cast<CTreeView*>(window);
        clicked.push_back(tree != nullptr ? tree->GetTreeCtrl().SelectHitItem(screenPoint)
                                          : nullptr);
    }
    std::vector<HTREEITEM> clicked;
};

class Panes : public ui_testing::UiTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(outer.CreateStatic(&frame, 1, 2));
        tree = outer.CreateView<CTreeView>(0, 0, QSize(150, 580));
        ASSERT_NE(tree, nullptr);
        ASSERT_TRUE(inner.CreateStatic(&outer, 2, 1, WS_CHILD | WS_VISIBLE,
                                       static_cast<UINT>(outer.IdFromRowCol(0, 1))));
        upper = inner.CreateView<CListView>(0, 0, QSize(1000, 1000));
        lower = inner.CreateView<CListView>(1, 0, QSize(0, 0));
        ASSERT_NE(lower, nullptr);
        frame.MainWindow()->resize(800, 600);
        frame.MainWindow()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.MainWindow()));
        tree->GetTreeCtrl().onSelChanged = [this](HTREEITEM, HTREEITEM item, UINT action) {
            changes.emplace_back(item, action);
        };
    }
    int RowHeight(int row) {
        int current = 0, minimum = 0;
        inner.GetRowInfo(row, current, minimum);
        return current;
    }
    int Height() const { return inner.Widget()->height() - CSplitterWnd::kSplitterBarWidth; }

    PanesFrame frame;
    CSplitterWnd outer, inner;
    CTreeView* tree = nullptr;
    CListView* upper = nullptr;
    CListView* lower = nullptr;
    std::vector<std::pair<HTREEITEM, UINT>> changes;
};

TEST_F(Panes, TheViewsFillTheirPanesAndReachTheFrame) {
    EXPECT_EQ(outer.GetPane(0, 0), tree);
    EXPECT_EQ(outer.GetPane(0, 1), &inner);
    EXPECT_EQ(inner.GetPane(1, 0), lower);
    EXPECT_EQ(outer.GetPane(1, 0), nullptr);
    EXPECT_EQ(upper->GetParentFrame(), &frame);
    EXPECT_EQ(frame.GetActiveView(), tree);  // the first view made
    EXPECT_EQ(tree->Widget()->width(), 150);
    EXPECT_EQ(inner.Widget()->width(),
              outer.Widget()->width() - 150 - CSplitterWnd::kSplitterBarWidth);
    // The upper list's ideal is more than there is: it takes it all, the lower one is closed.
    EXPECT_EQ(RowHeight(0), Height());
    EXPECT_FALSE(lower->Widget()->isVisible());
    upper->GetListCtrl().setFocus();
    QApplication::processEvents();
    EXPECT_EQ(frame.GetActiveView(), upper);
}

TEST_F(Panes, AnIdealBelowTheMinimumClosesTheRowAndTheLastRowTakesTheRest) {
    const int h = Height();
    const struct {
        int ideal, minimum;
        int upper;  // the height row 0 then has
    } cases[] = {
        {(h / 5) * 2, 50, (h / 5) * 2},  // a duty: two fifths above
        {h, 50, h},                      // a record list: the lower list vanishes
        {0, 50, 0},                      // a month: only the lower pane shows
        {49, 50, 0},
        {50, 50, 50},
        {h + 300, 0, h},  // never more than there is
        {-5, 0, 0},
    };
    for (const auto& c : cases) {
        inner.SetRowInfo(0, c.ideal, c.minimum);
        inner.RecalcLayout();
        EXPECT_EQ(RowHeight(0), c.upper) << c.ideal << "/" << c.minimum;
        EXPECT_EQ(RowHeight(1), h - c.upper) << c.ideal;
        EXPECT_EQ(upper->Widget()->isVisible(), c.upper > 0) << c.ideal;
        EXPECT_EQ(lower->Widget()->isVisible(), h - c.upper > 0) << c.ideal;
        EXPECT_EQ(lower->Widget()->y(), c.upper + CSplitterWnd::kSplitterBarWidth) << c.ideal;
    }
    // Columns alike; the operator's drag of a bar sets the ideal above it.
    outer.SetColumnInfo(0, 10, 20);
    outer.RecalcLayout();
    EXPECT_FALSE(tree->Widget()->isVisible());
    outer.DragColumnBar(0, 200);
    EXPECT_EQ(tree->Widget()->width(), 200);
    inner.DragRowBar(0, 120);
    EXPECT_EQ(RowHeight(0), 120);
    // A resize keeps the ideals: only the last row follows.
    frame.MainWindow()->resize(800, 700);
    QApplication::processEvents();
    EXPECT_EQ(RowHeight(0), 120);
    EXPECT_EQ(RowHeight(1), Height() - 120);
}

TEST_F(Panes, ARightClickSelectsTheItemUnderItThroughTheFrameAndTheSelectionSaysWhoChangedIt) {
    CTreeCtrl& t = tree->GetTreeCtrl();
    HTREEITEM month = t.InsertItem("2026年03月", 11, 11);
    HTREEITEM day = t.InsertItem("2026年03月14日", 10, 10, month);
    t.Expand(month, TVE_EXPAND);
    QApplication::processEvents();

    // A right click: no selection of its own, the frame's handler selects the item.
    const QPoint onDay = t.visualItemRect(day).center();
    QTest::mouseClick(t.viewport(), Qt::RightButton, {}, onDay);
    if (frame.clicked.empty()) {  // a platform that opens menus on release only
        QContextMenuEvent menu(QContextMenuEvent::Mouse, onDay, t.viewport()->mapToGlobal(onDay));
        QApplication::sendEvent(t.viewport(), &menu);
    }
    ASSERT_EQ(frame.clicked.size(), 1u);
    EXPECT_EQ(frame.clicked[0], day);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], std::make_pair(day, TVC_UNKNOWN));
    EXPECT_EQ(t.GetSelectedItem(), day);

    // Empty space: nothing selected, nothing changed.
    EXPECT_EQ(t.SelectHitItem(t.viewport()->mapToGlobal(QPoint(5, t.viewport()->height() - 5))),
              nullptr);
    UINT flags = 0;
    EXPECT_EQ(t.HitTest(QPoint(5, t.viewport()->height() - 5), &flags), nullptr);
    EXPECT_EQ(flags, TVHT_NOWHERE);
    EXPECT_EQ(t.HitTest(onDay, &flags), day);
    EXPECT_TRUE(flags & TVHT_ONITEM);

    // The operator's mouse and keys, and the program; the selected item again changes nothing.
    QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, t.visualItemRect(month).center());
    QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, t.visualItemRect(month).center());
    QTest::keyClick(t.viewport(), Qt::Key_Down);
    t.SelectItem(month);
    t.SelectItem(month);
    const std::vector<std::pair<HTREEITEM, UINT>> expected{
        {day, TVC_UNKNOWN}, {month, TVC_BYMOUSE}, {day, TVC_BYKEYBOARD}, {month, TVC_UNKNOWN}};
    EXPECT_EQ(changes, expected);
    // Emptying the tree says nothing.
    t.DeleteAllItems();
    EXPECT_EQ(changes.size(), expected.size());
}

TEST_F(Panes, TheBannerBandShowsTheImageOfTheChosenKind) {
    CImageList images;
    images.Create(16, 16, ILC_COLOR16 | ILC_MASK, 3, 0);
    for (QColor colour : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) {
        QPixmap image(16, 16);
        image.fill(colour);
        images.Add(image);
    }
    CReBar bar;
    ASSERT_TRUE(bar.Create(&frame));
    bar.SetImageList(&images);
    auto* banner = new QLabel("请从列表中选择查看的项目");
    REBARBANDINFO band;
    band.fMask =
        RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_IMAGE | RBBIM_COLORS;
    band.fStyle = RBBS_BREAK | RBBS_NOGRIPPER;
    band.hwndChild = banner;
    band.cxMinChild = 200;
    band.cyMinChild = 22;
    band.cx = 300;
    band.iImage = 0;
    band.clrBack = RGB(128, 128, 128);
    ASSERT_TRUE(bar.InsertBand(static_cast<UINT>(-1), &band));
    QApplication::processEvents();
    auto shown = [&]() -> QColor {
        for (QLabel* label : bar.findChildren<QLabel*>()) {
            if (label != banner && label->isVisible() && !label->pixmap().isNull())
                return label->pixmap().toImage().pixelColor(8, 8);
        }
        return {};
    };
    EXPECT_EQ(shown(), QColor(Qt::red));
    for (const auto& [index, colour] : std::vector<std::pair<int, QColor>>{
             {2, QColor(Qt::blue)}, {1, QColor(Qt::green)}, {-1, QColor()}}) {
        REBARBANDINFO image;
        image.fMask = RBBIM_IMAGE;
        image.iImage = index;
        ASSERT_TRUE(bar.SetBandInfo(0, &image));
        EXPECT_EQ(shown(), colour) << index;
    }
    REBARBANDINFO read;
    read.fMask = RBBIM_IMAGE | RBBIM_COLORS;
    ASSERT_TRUE(bar.GetBandInfo(0, &read));
    EXPECT_EQ(read.iImage, -1);
    EXPECT_EQ(read.clrBack, RGB(128, 128, 128));
    EXPECT_EQ(banner->parentWidget()->palette().color(QPalette::Window), QColor(128, 128, 128));
}

}  // namespace
