/*
 * Drives the colour label, the banner and the status bar through simulated clicks, direct timer
 * ticks and resizes, then reads the result back from their own getters and from Qt. The label and
 * banner tests build their controls on the stack. The status bar tests share a fixture whose frame
 * window is really shown, because clicks and tool rectangles depend on panes that have been laid
 * out. Commands travel from a clicked pane through the frame into a recorded list, and update
 * handlers travel the other way, from the frame into a pane.
 */
#include <QFontInfo>
#include <QMainWindow>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include "common_controls/ColorStatic.h"
#include "common_controls/LabelControl.h"
#include "common_controls/ToolTipStatusBar.h"
#include "ui/frame_wnd.h"
#include "ui_testing/ui_test.h"

namespace {

TEST(ColorStatic, EachFontSetterKeepsTheOthersChange) {
    struct Case {
        bool sizeFirst;
    };
    // Both call orders run because each setter has to start from the current font: one that built
    // a fresh font would lose the size in one order or the weight in the other.
    for (const Case c : {Case{true}, Case{false}}) {
        CColorStatic label;
        if (c.sizeFirst) {
            label.SetFontSize(12).SetFontBold(1);
        } else {
            label.SetFontBold(1).SetFontSize(12);
        }
        // A negative lfHeight is a character height in pixels, so size 12 is stored as -12; 700 is
        // the bold weight.
        EXPECT_EQ(label.GetFontDescription().lfHeight, -12);
        EXPECT_EQ(label.GetFontDescription().lfWeight, 700);
        EXPECT_EQ(label.font().pixelSize(), 12);
        EXPECT_TRUE(label.font().bold());
    }
}

TEST(ColorStatic, ColoursAreKeptAndTheTextColourIsDrawn) {
    CColorStatic label;
    label.SetText("总金额：").SetTextColor(RGB(0, 0, 155)).SetBkColor(RGB(120, 120, 120));
    EXPECT_EQ(label.GetTextColor(), RGB(0, 0, 155));
    EXPECT_EQ(label.GetBkColor(), RGB(120, 120, 120));
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(0, 0, 155));
    // The label needs a size before grab() renders it. The background is checked on a drawn pixel
    // near the corner, the text colour only through the palette.
    label.resize(80, 20);
    const QImage image = label.grab().toImage();
    EXPECT_EQ(image.pixelColor(1, 1), QColor(120, 120, 120));
}

TEST(ColorStatic, AClickOpensTheTextOnlyWithTheNotifyStyle) {
    std::vector<std::string> opened;
    // The opener belongs to the class, not to one label, and this one captures a local vector by
    // reference. It is therefore reset at the end, before the vector goes; the EXPECT checks do
    // not stop the test, so the reset is reached even when one fails.
    CColorStatic::SetDocumentOpener([&](const std::string& target) { opened.push_back(target); });
    CColorStatic label;
    label.SetText("http://127.0.0.1/help.htm");
    label.resize(200, 20);
    QTest::mouseClick(&label, Qt::LeftButton);
    EXPECT_TRUE(opened.empty());
    label.SetNotify(true);
    QTest::mouseClick(&label, Qt::LeftButton);
    EXPECT_EQ(opened, (std::vector<std::string>{"http://127.0.0.1/help.htm"}));
    CColorStatic::SetDocumentOpener(nullptr);
}

TEST(ColorStatic, FlashingAlternatesTheTextWithAnEmptyOne) {
    CColorStatic label;
    label.SetText("请刷卡");
    label.FlashText(TRUE);
    EXPECT_TRUE(label.IsBlinking());
    std::vector<std::string> texts;
    for (int tick = 0; tick < 4; ++tick) {
        // Ticks are delivered by calling OnTimer directly, so the phases do not depend on real
        // time: odd ticks blank the text, even ticks bring it back.
        label.OnTimer(1);
        texts.push_back(label.GetText());
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"", "请刷卡", "", "请刷卡"}));
    label.OnTimer(1);       // the empty phase
    label.FlashText(TRUE);  // puts the text back before saving it again
    label.OnTimer(1);
    label.OnTimer(1);
    EXPECT_EQ(label.GetText(), "请刷卡");
    // Leaves the label in the empty phase again, so that stopping has to restore the text and not
    // merely halt the ticks.
    label.OnTimer(1);
    label.FlashText(FALSE);
    EXPECT_EQ(label.GetText(), "请刷卡");
    EXPECT_FALSE(label.IsBlinking());
}

TEST(LabelControl, TheBannerTakesTheFramesProperties) {
    QWidget frame;
    // Declared after the frame so that it is destroyed first; a Qt parent deletes the children it
    // still has, and this one lives on the stack.
    CLabelControl banner;
    ASSERT_TRUE(banner.Create("直接划卡...", true, QRect(0, 0, 300, 22), &frame, 59394));
    banner.SetForeColor(static_cast<LONG>(RGB(64, 0, 64)));
    banner.SetTextAlign(fmTextAlignRight);
    // The returned font object acts on the banner: the changes made through it below are expected
    // in banner.font() without being set back.
    COleFont font = banner.GetFont();
    font.SetBold(TRUE);
    font.SetUnderline(TRUE);
    // CY counts ten-thousandths, so 150000 is a size of 15.
    font.SetSize(CY{150000});
    EXPECT_EQ(banner.GetCaption(), "直接划卡...");
    EXPECT_EQ(banner.palette().color(QPalette::WindowText), QColor(64, 0, 64));
    EXPECT_TRUE(banner.alignment() & Qt::AlignRight);
    EXPECT_TRUE(banner.font().bold());
    EXPECT_TRUE(banner.font().underline());
    EXPECT_EQ(font.GetSize().int64, 150000);
    EXPECT_EQ(ui::FindControl(&frame, 59394), &banner);
}

// Holds a shown frame with seven panes, where index 0 has id 0 and indexes 1 to 6 have ids 61233
// to 61238. The bar is handed to the frame and never deleted here.
class StatusBarTest : public ui_testing::UiTest {
protected:
    void SetUp() override {
        bar = new CToolTipStatusBar;
        bar->SetIndicators({0, 61233, 61234, 61235, 61236, 61237, 61238});
        frame.SetStatusBar(bar);
        frame.OnCommandRange(61233, 61240, [this](UINT id) { commands.push_back(id); });
        frame.MainWindow()->resize(700, 200);
        frame.MainWindow()->show();
        // Clicks aim at pane rectangles, so the window must be on screen first; a failure here
        // keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.MainWindow()));
    }

    void ClickPane(int index) {
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->GetItemRect(index).center());
    }

    CFrameWnd frame;
    CToolTipStatusBar* bar = nullptr;
    std::vector<UINT> commands;
};

TEST_F(StatusBarTest, AClickOnOneOfTheFirstSixPanesIsItsCommand) {
    ClickPane(2);
    ClickPane(5);
    ClickPane(6);  // beyond the sixth pane: nothing
    // Index 2 is id 61234 and index 5 is id 61237. Index 6 is id 61238, which lies inside the
    // range the fixture listens to, so its absence shows that the bar sent no command.
    EXPECT_EQ(commands, (std::vector<UINT>{61234, 61237}));
}

TEST_F(StatusBarTest, ToolsAreAddedOnceAndMovedLater) {
    const int tools = bar->GetToolCount();
    EXPECT_EQ(tools, 6);  // the pane of id 0 gets none
    frame.MainWindow()->resize(900, 200);
    // Lets the pending resize events run, so that the tool rectangle is compared after the new
    // layout.
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->GetToolCount(), tools);
    EXPECT_EQ(bar->GetToolRect(6), bar->GetItemRect(6));
}

TEST_F(StatusBarTest, UpdateHandlersSetTextTipWidthAndIconOfAPane) {
    bool sawMarker = false;
    frame.OnUpdateCommandId(61234, [&](CCmdUI* ui) {
        // The downcast below is valid only for a pane's update object, so the marker is tested
        // first and any other kind is left alone.
        sawMarker = CStatusPaneCmdUI::IsStatusPane(ui);
        if (!sawMarker) return;
        auto* pane = static_cast<CStatusPaneCmdUI*>(ui);
        pane->SetText("值班员：张三");
        pane->SetTipText("点击这里交班");
        pane->SetWidth(160);
        pane->Enable(TRUE);
    });
    // The pane is read straight afterwards, so the handlers have to run inside this call and not
    // later from the event loop.
    frame.UpdateCommandUI();
    EXPECT_TRUE(sawMarker);
    EXPECT_EQ(bar->GetPaneText(2), "值班员：张三");
    EXPECT_EQ(bar->GetToolText(2), "点击这里交班");
    UINT id = 0, style = 0;
    int width = 0;
    bar->GetPaneInfo(2, id, style, width);
    EXPECT_EQ(id, 61234u);
    EXPECT_EQ(width, 160);
    EXPECT_EQ(style & SBPS_DISABLED, 0u);
}

}  // namespace
