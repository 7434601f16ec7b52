#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "ui/list_ctrl.h"
#include "ui_testing/ui_test.h"

namespace {

// A photo list of the desk: two columns, grey, a picture from the photo folder.
class ListLookTest : public ui_testing::UiTest {
protected:
    void SetUp() override {
        list.InsertColumn(0, "项目", LVCFMT_LEFT, 70);
        list.InsertColumn(1, "内容", LVCFMT_LEFT, 112);
        list.SetBkColor(RGB(192, 192, 192));
        list.resize(240, 200);
        // Each test process its own file: the tests of this list run at the same time.
        photo = OutputFolder() + "/list_look_photo_" + std::to_string(::getpid()) + ".jpg";
        QImage red(40, 30, QImage::Format_RGB32);
        red.fill(Qt::red);
        ASSERT_TRUE(red.save(QString::fromStdString(photo), "JPG"));
    }
    QColor At(int x, int y) { return list.viewport()->grab().toImage().pixelColor(x, y); }
    static bool IsRed(const QColor& c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; }

    CListCtrl list;
    std::string photo;
};

TEST_F(ListLookTest, APhotoShowsBehindTheListAndGoesAgainWithTheColumnsKept) {
    const QColor grey(192, 192, 192);
    EXPECT_EQ(At(5, 5), grey);
    ASSERT_TRUE(list.SetBkImage(photo));
    EXPECT_TRUE(IsRed(At(5, 5)));
    EXPECT_EQ(At(45, 5), grey);  // one picture, not tiled
    LVBKIMAGE shown;
    list.GetBkImage(&shown);
    EXPECT_EQ(shown.pszImage, photo);
    // A file that is no picture changes nothing.
    const std::string broken =
        OutputFolder() + "/list_look_broken_" + std::to_string(::getpid()) + ".jpg";
    QFile file(QString::fromStdString(broken));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    EXPECT_FALSE(list.SetBkImage(broken));
    EXPECT_TRUE(IsRed(At(5, 5)));
    LVBKIMAGE none;
    none.ulFlags = LVBKIF_SOURCE_NONE;
    ASSERT_TRUE(list.SetBkImage(&none));
    EXPECT_EQ(At(5, 5), grey);
    EXPECT_EQ(list.GetColumnCount(), 2);
    ASSERT_TRUE(list.SetBkImage(photo, TRUE));
    EXPECT_TRUE(IsRed(At(45, 5)));  // tiled
    EXPECT_TRUE(IsRed(At(5, 35)));
}

TEST_F(ListLookTest, TextsShowTheirColoursOverTheirBackgroundOrOverThePicture) {
    list.SetTextColor(RGB(255, 255, 255));
    list.SetTextBkColor(RGB(0, 0, 128));
    list.InsertItem(0, "会员");
    list.SetItemText(0, 1, "张三");
    const QRect cell = list.visualItemRect(list.topLevelItem(0));
    const int y = cell.center().y();
    EXPECT_EQ(At(160, y), QColor(0, 0, 128));  // the cell, beyond its text
    EXPECT_EQ(At(160, y + 40), QColor(192, 192, 192));
    ASSERT_TRUE(list.SetBkImage(photo, TRUE));
    list.SetTextBkColor(CLR_NONE);
    EXPECT_TRUE(IsRed(At(160 - 160 % 40 + 5, y)));
    EXPECT_EQ(list.GetTextBkColor(), CLR_NONE);
    // Some pixel of the row's text is white, or nearly so where the glyph's edge blends.
    const QImage row = list.viewport()->grab().toImage().copy(0, cell.top(), 70, cell.height());
    bool white = false;
    for (int x = 0; x < row.width() && !white; ++x) {
        for (int yy = 0; yy < row.height() && !white; ++yy) {
            const QColor c = row.pixelColor(x, yy);
            white = c.red() > 220 && c.green() > 220 && c.blue() > 220;
        }
    }
    EXPECT_TRUE(white);
}

// The relative luminance of a colour, and the contrast of two, as readability guides measure.
double Luminance(const QColor& c) {
    const auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// The contrast of a row's text against its background in a picture of the row: the background
// is the commonest colour, the text the pixel that stands out most from it.
double TextContrast(const QImage& row) {
    std::map<QRgb, int> counts;
    for (int y = 0; y < row.height(); ++y)
        for (int x = 0; x < row.width(); ++x) ++counts[row.pixel(x, y)];
    const QColor back(std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                          return a.second < b.second;
                      })->first);
    double best = 1;
    for (const auto& [pixel, count] : counts) {
        const double a = Luminance(QColor(pixel)), b = Luminance(back);
        best = std::max(best, (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05));
    }
    return best;
}

// The desk's lists: full-row selection, grid lines or not, a text background of their own; a
// selected row must stay readable in the focused list and in one that lost the focus.
class SelectedRowLook : public ui_testing::UiTest {};

TEST_F(SelectedRowLook, TheTextOfASelectedRowStandsOutFromItsBackground) {
    struct Case {
        DWORD styles;
        COLORREF textBack;
        bool focused;
        const char* shot;
    } cases[] = {
        {LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES, CLR_DEFAULT, true, "selected_row_grid"},
        {LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES, CLR_DEFAULT, false,
         "selected_row_grid_unfocused"},
        {LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES, RGB(255, 255, 225), true, "selected_row_tinted"},
        {LVS_EX_FULLROWSELECT, CLR_DEFAULT, true, "selected_row_plain"},
        {LVS_EX_FULLROWSELECT, CLR_DEFAULT, false, "selected_row_plain_unfocused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* list = new CListCtrl(&window);
        auto* other = new QLineEdit(&window);
        layout->addWidget(list);
        layout->addWidget(other);
        list->InsertColumn(0, "卡号", LVCFMT_LEFT, 80);
        list->InsertColumn(1, "用户类型", LVCFMT_LEFT, 100);
        list->SetExtendedStyle(c.styles);
        if (c.textBack != CLR_DEFAULT) list->SetTextBkColor(c.textBack);
        for (int row = 0; row < 3; ++row) {
            list->InsertItem(row, "00" + std::to_string(row + 1));
            list->SetItemText(row, 1, "普通用户");
        }
        window.resize(260, 200);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        list->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        (c.focused ? static_cast<QWidget*>(list) : other)->setFocus();
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        ASSERT_EQ(list->hasFocus(), c.focused);
        const QRect cell = list->visualItemRect(list->topLevelItem(1));
        const QImage shot = list->viewport()->grab().toImage();
        shot.save(QString::fromStdString(OutputFolder() + "/" + c.shot + ".png"), "PNG");
        // Inside the grid lines, the whole row across both columns.
        const QImage row = shot.copy(2, cell.top() + 1, 176, cell.height() - 2);
        EXPECT_GE(TextContrast(row), 4.5);
        // The row is marked: its background is not the list's.
        EXPECT_NE(row.pixelColor(row.width() - 4, 1), shot.pixelColor(230, shot.height() - 3));
    }
}

}  // namespace
