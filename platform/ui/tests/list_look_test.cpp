#include <QFile>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>
#include <unistd.h>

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

}  // namespace
