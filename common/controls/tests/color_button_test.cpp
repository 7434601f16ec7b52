// The owner-drawn button: its colours and image placement, the redraw rules of its setters, its
// cursor, the transparent mode and taking over a dialog's button.
#include <QApplication>
#include <QDialog>
#include <QEnterEvent>
#include <QImage>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "common_controls/ColorButton.h"
#include "ui/dialog.h"
#include "ui_testing/ui_test.h"

namespace {

QImage Picture(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

class ColorButtonTest : public ui_testing::UiTest {
protected:
    QWidget parent;
    CColorButton* button = new CColorButton(&parent);

    void SetUp() override {
        parent.resize(200, 100);
        button->setGeometry(20, 20, 120, 50);
        button->setText("登录");
        parent.show();
    }
};

TEST_F(ColorButtonTest, TheSettersRedrawAsTheirRulesSay) {
    struct Case {
        const char* what;
        std::function<void(CColorButton&)> call;
        bool redraws;
    };
    const Case cases[] = {
        {"align above", [](CColorButton& b) { b.SetAlign(1); }, true},
        {"align left", [](CColorButton& b) { b.SetAlign(0); }, false},
        {"hide the caption", [](CColorButton& b) { b.SetShowText(FALSE); }, true},
        {"normal colour, no redraw", [](CColorButton& b) { b.SetInactiveBgColor(RGB(1, 2, 3), 0); },
         false},
        {"normal colour, redraw", [](CColorButton& b) { b.SetInactiveBgColor(RGB(1, 2, 3), 1); },
         true},
        {"active colour, no redraw", [](CColorButton& b) { b.SetActiveBgColor(RGB(1, 2, 3), 0); },
         false},
        {"active colour, redraw", [](CColorButton& b) { b.SetActiveBgColor(RGB(1, 2, 3), 1); },
         true},
    };
    for (const auto& c : cases) {
        const int before = button->RedrawCount();
        c.call(*button);
        EXPECT_EQ(button->RedrawCount() > before, c.redraws) << c.what;
    }
    EXPECT_EQ(button->GetAlign(), 0);
    EXPECT_FALSE(button->GetShowText());
}

TEST_F(ColorButtonTest, TheNormalAndTheActiveColourAreDrawn) {
    button->SetInactiveBgColor(RGB(255, 255, 255), 1);
    button->SetActiveBgColor(RGB(0, 128, 0), 1);
    button->SetShowText(FALSE);
    EXPECT_EQ(Picture(*button).pixel(60, 25), qRgb(255, 255, 255));
    QEnterEvent enter(QPointF(5, 5), QPointF(25, 25), QPointF(25, 25));
    QApplication::sendEvent(button, &enter);
    EXPECT_TRUE(button->IsActive());
    EXPECT_EQ(Picture(*button).pixel(60, 25), qRgb(0, 128, 0));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    EXPECT_FALSE(button->IsActive());
}

TEST_F(ColorButtonTest, TheCursorComesFromTheResourceOrNone) {
    EXPECT_TRUE(button->SetBtnCursor(7001));
    EXPECT_FALSE(button->cursor().pixmap().isNull());
    EXPECT_TRUE(button->testAttribute(Qt::WA_SetCursor));
    EXPECT_TRUE(button->SetBtnCursor(-1));
    EXPECT_FALSE(button->testAttribute(Qt::WA_SetCursor));
    EXPECT_FALSE(button->SetBtnCursor(4242));
}

TEST_F(ColorButtonTest, ATransparentButtonShowsItsParentsPictureBeneathIt) {
    parent.setAutoFillBackground(true);
    QPalette red = parent.palette();
    red.setColor(QPalette::Window, QColor(200, 0, 0));
    parent.setPalette(red);
    button->SetInactiveBgColor(RGB(255, 255, 255), 1);
    button->SetShowText(FALSE);
    button->SetTransparent();
    button->update();
    EXPECT_EQ(Picture(*button).pixel(60, 25), qRgb(200, 0, 0));
}

TEST_F(ColorButtonTest, TakesThePlaceAndTheCommandOfADialogsButton) {
    CDialog dialog;
    auto* layout = new QVBoxLayout(dialog.Dialog());
    auto* original = new QPushButton("管理", dialog.Dialog());
    layout->addWidget(original);
    dialog.AttachButton(original, 1058);
    int commands = 0;
    dialog.OnCommandId(1058, [&] { ++commands; });

    CColorButton colour;
    ASSERT_TRUE(colour.SubclassDlgItem(1058, &dialog));
    EXPECT_EQ(dialog.GetDlgItem(1058), &colour);
    EXPECT_EQ(colour.text(), "管理");
    EXPECT_EQ(colour.parentWidget(), dialog.Dialog());
    colour.click();
    EXPECT_EQ(commands, 1);
    EXPECT_FALSE(colour.SubclassDlgItem(4242, &dialog));
    colour.setParent(nullptr);  // the test owns it, not the dialog
}

}  // namespace
