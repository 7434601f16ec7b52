/*
 * Checks a frame window with toolbars in bands, popup menus, a status bar and accelerators, and
 * separately a tab control. Toolbar buttons and menu items meet in command ids: the frame runs the
 * handler registered for an id, and the fixture's handlers mostly just record the call. Whether an
 * item is enabled is decided by update handlers that read the fixture's flags, so a test sets a
 * flag first and then calls UpdateCommandUI or opens a popup. A popup is answered from the
 * driver's queue, which must be filled before the click that opens it. The tab fixture logs its
 * notifications in order, and the tests compare the whole log.
 */
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "sample_dialog.h"
#include "ui/command_prompts.h"
#include "ui/frame_wnd.h"
#include "ui/image_list.h"
#include "ui/rebar.h"
#include "ui/screenshot.h"
#include "ui/status_bar.h"
#include "ui/tab_ctrl.h"
#include "ui/tool_bar.h"
#include "ui_testing/ui_test.h"

namespace {

constexpr UINT ID_GOODS = 32789;
constexpr UINT ID_OTHER_CHARGE = 32790;
constexpr UINT ID_MEMBER = 61232;
constexpr UINT ID_CASH_SALE = 32814;
constexpr UINT ID_RSV_SALE = 32815;
constexpr UINT ID_BILL_SALE = 32816;
constexpr UINT ID_REFRESH = 32785;

// Samples the middle of a 30 x 20 image, well away from the magenta corner, so the colour tells
// which image the icon was made from.
QColor ColourAt(const QIcon& icon, QIcon::Mode mode = QIcon::Normal) {
    return icon.pixmap(QSize(30, 20), mode).toImage().pixelColor(15, 10);
}

// Three images of 30 x 20 side by side, each with a magenta corner.
QPixmap Strip(const std::vector<QColor>& colours) {
    // Three colours give 90 x 20 pixels. The fills below cover the whole strip, so the new pixmap
    // needs no clearing first.
    QPixmap strip(30 * static_cast<int>(colours.size()), 20);
    QPainter painter(&strip);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        painter.fillRect(static_cast<int>(i) * 30, 0, 30, 20, colours[i]);
        painter.fillRect(static_cast<int>(i) * 30, 0, 4, 4, QColor(255, 0, 255));
    }
    return strip;
}

// A desk frame: a goods toolbar with drop-down buttons in a band, a view toolbar on a row of
// its own, and a status bar.
class BandFrameTest : public ui_testing::UiTest {
protected:
    // Buttons must exist before they get texts and styles, and the bars are filled before they go
    // into the rebar. The frame is shown last, when its contents are complete.
    void SetUp() override {
        ASSERT_TRUE(rebar.Create(&frame));
        goods.CreateEx(&frame, TBSTYLE_FLAT | TBSTYLE_TRANSPARENT,
                       WS_CHILD | WS_VISIBLE | CBRS_TOOLTIPS | CBRS_FLYBY);
        const UINT goodsIds[] = {ID_GOODS, ID_OTHER_CHARGE, ID_SEPARATOR, ID_MEMBER};
        goods.SetButtons(goodsIds, 4);
        goods.SetExtendedStyle(TBSTYLE_EX_DRAWDDARROWS);
        goods.SetButtonText(0, "商品");
        goods.SetButtonText(1, "杂费");
        // Positions count the separator, which is number 2 here, so the member button is number 3.
        goods.SetButtonText(3, "会员");
        // Only buttons with this style get an arrow part of their own; ID_OTHER_CHARGE stays a
        // plain button.
        goods.SetButtonStyle(0, TBSTYLE_DROPDOWN);
        goods.SetButtonStyle(3, TBSTYLE_DROPDOWN);
        goods.SetButtonWidth(40, 150);
        view.CreateEx(&frame, TBSTYLE_FLAT | TBSTYLE_LIST);
        const UINT viewIds[] = {ID_REFRESH};
        view.SetButtons(viewIds, 1);
        view.SetButtonText(0, "刷新列表");
        rebar.AddBar(&goods, {}, nullptr, RBBS_NOGRIPPER);
        rebar.AddBar(&label, {}, nullptr, RBBS_NOGRIPPER);
        // The break starts a new row, which leaves the goods bar and the label together on the
        // first.
        rebar.AddBar(&view, {}, nullptr, RBBS_NOGRIPPER | RBBS_BREAK);
        status.SetIndicators({0, 61233});
        frame.SetStatusBar(&status);
        frame.SetCentralWidget(&edit);
        // Clicking the face of the button arrives here as a command, while its arrow arrives
        // through onDropDown; both end in the same menu.
        frame.OnCommandId(ID_GOODS, [this] { ShowGoodsMenu(); });
        frame.OnCommandId(ID_OTHER_CHARGE, [this] { ++otherCharges; });
        frame.OnCommandId(ID_REFRESH, [this] { ++refreshes; });
        frame.OnUpdateCommandId(ID_REFRESH, [this](CCmdUI* ui) { ui->Enable(!refreshing); });
        for (UINT id : {ID_CASH_SALE, ID_RSV_SALE, ID_BILL_SALE}) {
            // The id is captured by value, since the loop variable is gone by the time a command
            // runs.
            frame.OnCommandId(id, [this, id] { sales.push_back(id); });
        }
        frame.OnUpdateCommandId(ID_RSV_SALE, [this](CCmdUI* ui) { ui->Enable(rsvAllowed); });
        // The arrow of ID_MEMBER would be recorded too, but opens no menu.
        goods.onDropDown = [this](UINT id, const QRect&) {
            dropDowns.push_back(id);
            if (id == ID_GOODS) ShowGoodsMenu();
        };
        frame.MainWindow()->resize(700, 300);
        frame.MainWindow()->show();
        frame.MainWindow()->activateWindow();
        // Activation is confirmed by the window system some time after the request, so the tests
        // wait for it instead of assuming it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.MainWindow()));
    }

    // The menu under the button, one pixel below its lower-left corner, destroyed afterwards.
    void ShowGoodsMenu() {
        QRect button;
        // The rectangle is in toolbar coordinates and is mapped to the screen below. The bottom of
        // a QRect is its last row inside, so adding 1 gives the first row under the button.
        goods.GetItemRect(goods.CommandToIndex(ID_GOODS), &button);
        // The menu lives only until this method returns, so the frame must not touch its items
        // after that.
        QMenu menu;
        frame.AddMenuCommand(&menu, ID_CASH_SALE, "现金现结...");
        frame.AddMenuCommand(&menu, ID_RSV_SALE, "储值卡现结...");
        frame.AddMenuCommand(&menu, ID_BILL_SALE, "结帐时结算...");
        const QPoint corner = goods.mapToGlobal(button.bottomLeft());
        frame.TrackPopupMenu(&menu, QPoint(corner.x(), corner.y() + 1));
    }

    // Declared first and so destroyed last: the bars and widgets below are gone before the frame,
    // which then has no Qt children left among them to delete.
    CFrameWnd frame;
    CReBar rebar;
    CToolBar goods;
    CToolBar view;
    QLabel label{"直接划卡..."};
    CStatusBar status;
    QLineEdit edit;
    std::vector<UINT> sales;
    std::vector<UINT> dropDowns;
    int otherCharges = 0;
    int refreshes = 0;
    bool refreshing = false;
    bool rsvAllowed = true;
};

TEST_F(BandFrameTest, TheDropDownArrowAndTheButtonBothShowTheMenuUnderTheButton) {
    // Two different answers, used in order, show which click led to which sale: the arrow gets the
    // bill sale, the face the cash sale.
    driver.AnswerPopupMenu(ID_BILL_SALE);
    driver.AnswerPopupMenu(ID_CASH_SALE);
    ui_testing::ClickToolBarArrow(goods, ID_GOODS);
    ui_testing::ClickToolBarButton(goods, ID_GOODS);
    EXPECT_EQ(dropDowns, (std::vector<UINT>{ID_GOODS}));  // the face sent no notification
    EXPECT_EQ(sales, (std::vector<UINT>{ID_BILL_SALE, ID_CASH_SALE}));
    QRect button;
    goods.GetItemRect(0, &button);
    const QPoint corner = goods.mapToGlobal(button.bottomLeft());
    ASSERT_EQ(driver.PopupMenus().size(), 2u);
    EXPECT_EQ(driver.PopupMenus()[0].position, QPoint(corner.x(), corner.y() + 1));
    const auto& items = driver.PopupMenus()[0].items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1].id, ID_RSV_SALE);
    EXPECT_EQ(items[1].text, "储值卡现结...");
}

TEST_F(BandFrameTest, APopupShowsItsItemsAsTheUpdateHandlersLeaveThem) {
    // No UpdateCommandUI call follows, because opening the popup runs the update handlers itself.
    rsvAllowed = false;
    driver.AnswerPopupMenu(ID_CASH_SALE);
    ui_testing::ClickToolBarArrow(goods, ID_GOODS);
    ASSERT_EQ(driver.PopupMenus().size(), 1u);
    EXPECT_FALSE(driver.PopupMenus()[0].items[1].enabled);
    EXPECT_TRUE(driver.PopupMenus()[0].items[0].enabled);
    // The menu is gone; its items are no longer updated.
    frame.UpdateCommandUI();
    EXPECT_EQ(sales, (std::vector<UINT>{ID_CASH_SALE}));
}

TEST_F(BandFrameTest, AnItemOfASubmenuOfAPopupIsPickedLikeAnyOther) {
    QMenu menu;
    frame.AddMenuCommand(&menu, ID_CASH_SALE, "现金现结...");
    QMenu* more = frame.AddSubMenu(&menu, "会员增值服务...");
    frame.AddMenuCommand(more, ID_BILL_SALE, "结帐时结算...\tAlt+3");
    driver.AnswerPopupMenu(ID_BILL_SALE);
    frame.TrackPopupMenu(&menu, QPoint(10, 20));
    EXPECT_EQ(sales, (std::vector<UINT>{ID_BILL_SALE}));
    // The recorded items are one flat list with each submenu's items right behind it: cash sale,
    // the submenu, then the bill sale at depth 1.
    const auto& items = driver.PopupMenus().at(0).items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1].id, 0u);  // the submenu itself
    EXPECT_EQ(items[2].depth, 1);
    // The shortcut after the tab is not part of the recorded text.
    EXPECT_EQ(items[2].text, "结帐时结算...");
}

TEST_F(BandFrameTest, AButtonWithoutArrowRunsItsCommandAndADisabledOneDoesNothing) {
    ui_testing::ClickToolBarButton(goods, ID_OTHER_CHARGE);
    ui_testing::ClickToolBarArrow(goods, ID_OTHER_CHARGE);  // no arrow: the whole button
    // One from the face and one from the arrow click, which falls on the button itself.
    EXPECT_EQ(otherCharges, 2);
    EXPECT_TRUE(dropDowns.empty());
    // The flag takes effect on the button through the update handler, hence the UpdateCommandUI
    // call after each change.
    refreshing = true;
    frame.UpdateCommandUI();
    EXPECT_FALSE(view.ButtonWidget(0)->isEnabled());
    ui_testing::ClickToolBarButton(view, ID_REFRESH);
    EXPECT_EQ(refreshes, 0);
    refreshing = false;
    frame.UpdateCommandUI();
    ui_testing::ClickToolBarButton(view, ID_REFRESH);
    EXPECT_EQ(refreshes, 1);
}

TEST_F(BandFrameTest, ButtonsTakeImagesByPositionSkippingSeparatorsAndHotImagesUnderThePointer) {
    CImageList normal;
    CImageList hot;
    normal.Create(30, 20, ILC_COLOR16 | ILC_MASK, 3, 0);
    hot.Create(30, 20, ILC_COLOR16 | ILC_MASK, 3, 0);
    // One strip is cut into three images, and Add returns the index of the first of them, 0 in an
    // empty list.
    EXPECT_EQ(normal.Add(Strip({Qt::red, Qt::green, Qt::blue}), RGB(255, 0, 255)), 0);
    EXPECT_EQ(hot.Add(Strip({Qt::darkRed, Qt::darkGreen, Qt::darkBlue}), RGB(255, 0, 255)), 0);
    ASSERT_EQ(normal.GetImageCount(), 3);
    goods.SetImageList(&normal);
    goods.SetHotImageList(&hot);
    EXPECT_EQ(ColourAt(goods.ButtonWidget(0)->icon()), QColor(Qt::red));
    // The separator at position 2 uses up no image, so the button at position 3 gets image 2, the
    // blue one.
    EXPECT_EQ(ColourAt(goods.ButtonWidget(3)->icon()), QColor(Qt::blue));  // 3rd button
    // QIcon's Active mode carries the hot image, which Qt draws while the pointer is over the
    // button.
    EXPECT_EQ(ColourAt(goods.ButtonWidget(3)->icon(), QIcon::Active), QColor(Qt::darkBlue));
    const QImage corner = normal.ExtractIcon(1).pixmap(30, 20).toImage();
    EXPECT_EQ(corner.pixelColor(1, 1).alpha(), 0);  // magenta is transparent
    EXPECT_EQ(corner.pixelColor(10, 10), QColor(Qt::green));
}

TEST_F(BandFrameTest, AScreenshotOfTheFrameWithItsBandsIsWritten) {
    CImageList normal;
    normal.Create(30, 20, ILC_COLOR16 | ILC_MASK, 3, 0);
    normal.Add(Strip({Qt::red, Qt::green, Qt::blue}), RGB(255, 0, 255));
    goods.SetImageList(&normal);
    view.SetImageList(&normal);
    status.SetPaneText(0, "就绪");
    const std::string path = OutputFolder() + "/band_frame.png";
    ASSERT_TRUE(ui::SaveWindowPng(frame.MainWindow(), path));
    // Reading the file back proves that it is a valid picture; QImage is null for anything it
    // cannot decode.
    EXPECT_FALSE(QImage(QString::fromStdString(path)).isNull());
    // The buttons got the room their images and texts need.
    EXPECT_GE(goods.ButtonWidget(0)->height(), goods.ButtonWidget(0)->sizeHint().height());
}

TEST_F(BandFrameTest, BandsLieInRowsAndAHiddenBandComesBackInItsPlace) {
    EXPECT_EQ(rebar.GetBandCount(), 3u);
    EXPECT_EQ(rebar.GetRowCount(), 2u);
    QRect goodsBand;
    QRect labelBand;
    QRect viewBand;
    rebar.GetRect(0, &goodsBand);
    rebar.GetRect(1, &labelBand);
    rebar.GetRect(2, &viewBand);
    EXPECT_LT(goodsBand.right(), labelBand.left());
    EXPECT_EQ(goodsBand.top(), labelBand.top());
    EXPECT_GT(viewBand.top(), goodsBand.bottom());
    // The right edge of a QRect is left + width - 1, so a band that ends flush with the rebar has
    // width() - 1.
    EXPECT_EQ(labelBand.right(), rebar.width() - 1);  // the last band takes the rest
    rebar.ShowBand(0, FALSE);
    // The bands are laid out again when pending events are handled, so the rectangles are read
    // only after this.
    QCoreApplication::processEvents();
    REBARBANDINFO info;
    // The mask names the fields GetBandInfo is to fill; only the style is wanted here.
    info.fMask = RBBIM_STYLE;
    rebar.GetBandInfo(0, &info);
    EXPECT_TRUE(info.fStyle & RBBS_HIDDEN);
    QRect labelAlone;
    // Hiding a band does not renumber the others: the label is still band 1, but now starts at the
    // left edge where the goods bar was.
    rebar.GetRect(1, &labelAlone);
    EXPECT_EQ(labelAlone.left(), goodsBand.left());
    EXPECT_FALSE(goods.isVisible());
    rebar.ShowBand(0, TRUE);
    QCoreApplication::processEvents();
    QRect goodsAgain;
    rebar.GetRect(0, &goodsAgain);
    EXPECT_EQ(goodsAgain.left(), goodsBand.left());
    EXPECT_TRUE(goods.isVisible());
}

TEST_F(BandFrameTest, TheButtonUnderThePointerShowsItsPromptInPaneZeroUntilItIsLeft) {
    ui::SetCommandPrompt(ID_OTHER_CHARGE, "收取杂费");  // after the buttons were made
    // The text that must return to the pane once the pointer has left the button.
    status.SetPaneText(0, "正在刷新...");
    // The event is made by hand and sent straight to the button, so the test does not depend on
    // where the real pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(goods.ButtonWidget(1), &enter);
    EXPECT_EQ(goods.ButtonWidget(1)->toolTip().toStdString(), "收取杂费");
    EXPECT_EQ(status.GetPaneText(0), "收取杂费");
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(goods.ButtonWidget(1), &leave);
    EXPECT_EQ(status.GetPaneText(0), "正在刷新...");
}

// A frame whose key filter watches every key and keeps Escape from the accelerators.
class WatchingFrame : public CFrameWnd {
public:
    std::vector<int> keys;

protected:
    // Records each key and then decides who gets it. Escape returns before TranslateAccelerator,
    // so its accelerator cannot fire and the key goes on to the control; for other keys the
    // accelerator table decides.
    BOOL PreTranslateKey(QKeyEvent* event) override {
        keys.push_back(event->key());
        if (event->key() == Qt::Key_Escape) return FALSE;
        return TranslateAccelerator(event);
    }
};

TEST(FrameKeyFilter, SeesEachKeyOnceBeforeTheControlAndKeysOfModalDialogsNever) {
    ui_testing::ScriptedModalDriver driver;
    WatchingFrame frame;
    QLineEdit edit;
    frame.SetCentralWidget(&edit);
    int escapes = 0;
    int refreshes = 0;
    // Registered so that the test can show the filter holding it back: without the early return in
    // the filter, Escape would count one here.
    frame.AddAccelerator("Esc", 1);
    frame.AddAccelerator("F5", ID_REFRESH);
    frame.OnCommandId(1, [&] { ++escapes; });
    frame.OnCommandId(ID_REFRESH, [&] { ++refreshes; });
    frame.MainWindow()->show();
    frame.MainWindow()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.MainWindow()));
    edit.setFocus();
    ui_testing::TypeInto(&edit, "12");
    QTest::keyClick(&edit, Qt::Key_F5);
    QTest::keyClick(&edit, Qt::Key_Escape);
    EXPECT_EQ(edit.text().toStdString(), "12");  // watched, not taken
    // QLineEdit leaves Escape unhandled, and Qt then offers it to the parent widgets; the list
    // shows that this does not bring it to the filter a second time.
    EXPECT_EQ(frame.keys, (std::vector<int>{Qt::Key_1, Qt::Key_2, Qt::Key_F5, Qt::Key_Escape}));
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(escapes, 0);
    frame.keys.clear();
    // The frame is the dialog's parent, yet keys typed in the dialog must reach neither its filter
    // nor its accelerators, so refreshes stays at 1.
    CSampleDlg dialog(&frame);
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        script.Type(1001, "7");
        script.PressKey(1001, Qt::Key_F5);
    });
    dialog.DoModal();
    EXPECT_TRUE(frame.keys.empty());
    EXPECT_EQ(refreshes, 1);
}

class TabCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        tabs.ModifyStyle(0, TCS_HOTTRACK);
        tabs.SetItemSize(QSize(100, 26));
        for (const char* page : {"Internet", "游戏", "工具"}) {
            tabs.InsertItem(tabs.GetItemCount(), page);
        }
        // Runs before the selection moves, so GetCurSel still gives the old tab, and returning
        // TRUE refuses the move. onSelChange runs afterwards and sees the new tab.
        tabs.onSelChanging = [this]() -> BOOL {
            changes.push_back("changing " + std::to_string(tabs.GetCurSel()));
            return refuse;
        };
        tabs.onSelChange = [this] {
            changes.push_back("change " + std::to_string(tabs.GetCurSel()));
        };
        tabs.resize(400, 26);
        tabs.show();
        // A mouse click needs the tabs laid out on the screen, so SetUp waits until they are
        // exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));
    }
    // Chooses a tab as the operator does, by a click in its middle, in contrast to SetCurSel,
    // which sends no notification.
    void ClickTab(int index) {
        QTest::mouseClick(&tabs, Qt::LeftButton, Qt::NoModifier, tabs.tabRect(index).center());
    }
    CTabCtrl tabs;
    std::vector<std::string> changes;
    bool refuse = false;
};

TEST_F(TabCtrlTest, TheOperatorsChoiceNotifiesAndMayBeRefusedAndTheProgramsDoesNot) {
    EXPECT_EQ(tabs.GetCurSel(), 0);
    EXPECT_EQ(tabs.tabRect(1).size(), QSize(100, 26));
    ClickTab(2);
    refuse = true;
    ClickTab(1);
    EXPECT_EQ(tabs.GetCurSel(), 2);
    refuse = false;
    // SetCurSel returns the tab selected before, 2 here, or -1 for an index that does not exist,
    // such as 7 with three tabs.
    EXPECT_EQ(tabs.SetCurSel(0), 2);
    EXPECT_EQ(tabs.SetCurSel(7), -1);
    // The first click logs both steps. The refused one logs only "changing 2", and the two calls
    // of SetCurSel log nothing.
    EXPECT_EQ(changes, (std::vector<std::string>{"changing 0", "change 2", "changing 2"}));
    TCITEM item;
    item.mask = TCIF_TEXT;
    ASSERT_TRUE(tabs.GetItem(1, &item));
    EXPECT_EQ(item.pszText, "游戏");
}

TEST_F(TabCtrlTest, TabsShowTheImagesTheyNameAndDeletingKeepsTheRestInOrder) {
    CImageList images;
    images.Create(16, 16, ILC_COLOR16 | ILC_MASK, 2, 32);
    QPixmap red(16, 16);
    red.fill(Qt::red);
    QPixmap blue(16, 16);
    blue.fill(Qt::blue);
    images.Add(red);
    images.Add(blue);
    TCITEM item;
    item.mask = TCIF_IMAGE;
    // Image 1 is the second one added, the blue one; tab 0 names no image and so keeps an empty
    // icon.
    item.iImage = 1;
    tabs.SetItem(2, &item);
    tabs.SetImageList(&images);  // set after the items: they show their images now
    EXPECT_TRUE(tabs.tabIcon(0).isNull());
    EXPECT_EQ(tabs.tabIcon(2).pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::blue));
    // Tab 0 is the selected one, yet deleting it sends no notification. The tab at index 2 moves
    // to 1 and keeps its text and image number.
    tabs.DeleteItem(0);
    EXPECT_TRUE(changes.empty());
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    tabs.GetItem(1, &item);
    EXPECT_EQ(item.pszText, "工具");
    EXPECT_EQ(item.iImage, 1);
}

}  // namespace
