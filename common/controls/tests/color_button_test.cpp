// The owner-drawn button: its states drawn (flat, lit, pressed, disabled, raised), its icons and
// their offsets, the presses a click and a double click give, its colours and the redraw rules
// of its setters, its cursor, the transparent mode and taking over a dialog's button.
#include <QApplication>
#include <QDialog>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "common_controls/ColorButton.h"
#include "ui/dialog.h"
#include "ui_testing/ui_test.h"

namespace {

// RGB32 makes every pixel opaque, so the values compare directly with those of qRgb.
QImage Picture(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Each test gets a fresh button of 120 by 50 pixels, so its last column is 119 and its last row
// 49. The parent widget owns the button and deletes it; it is declared first because the button's
// initialiser needs it.
class ColorButtonTest : public ui_testing::UiTest {
protected:
    QWidget parent;
    CColorButton* button = new CColorButton(&parent);

    void SetUp() override {
        parent.resize(200, 100);
        button->setGeometry(20, 20, 120, 50);
        button->setText("登录");
        parent.show();
        // The pointer lights a button only in the active window.
        parent.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&parent));
    }
    // Sends the event straight to the button and returns once it is handled, so no event loop has
    // to run. The point is the middle of the button. The parameter hides the member of the same
    // name, hence this->button.
    void Mouse(QEvent::Type type, Qt::MouseButtons held, Qt::MouseButton button = Qt::NoButton) {
        const QPointF at(60, 25);
        QMouseEvent event(type, at, this->button->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(this->button, &event);
    }
    // A move with no mouse button held is what counts as the pointer arriving; the same move with
    // the left button held is used below for a drag, which must not light the button.
    void Enter() { Mouse(QEvent::MouseMove, Qt::NoButton); }
    void Leave() {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(button, &leave);
    }
    QColor System(QPalette::ColorRole role) const { return button->palette().color(role); }
};

// Neighbouring channels may differ by up to 23, which leaves room for a slight tint. The icon's
// own red (220, 0, 0) fails, as its red and green are 220 apart.
bool Greyish(QRgb pixel) {
    return std::abs(qRed(pixel) - qGreen(pixel)) < 24 &&
           std::abs(qGreen(pixel) - qBlue(pixel)) < 24;
}

TEST_F(ColorButtonTest, EachStateDrawsItsBorderIconAndPresses) {
    button->LoadIcons(7002, 7003);  // red while lit or pressed, blue otherwise
    button->SetInactiveBgColor(RGB(255, 255, 255), 1);
    button->SetActiveBgColor(RGB(0, 128, 0), 1);
    int presses = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++presses; });
    const QRgb white = qRgb(255, 255, 255), green = qRgb(0, 128, 0);
    const QRgb red = qRgb(220, 0, 0), blue = qRgb(0, 0, 220);
    const QRgb light = System(QPalette::Light).rgb(), shadow = System(QPalette::Dark).rgb();
    // Above the caption: centred, 3 pixels below the top; (1, 1) further while pressed.
    const int iconX = (120 - 16) / 2;
    // The rows run in order on one button and each starts from the state the row before left
    // behind. The number of presses is therefore a running total, 0 up to 3, and a row can't be
    // moved or removed without adjusting those after it.
    struct Case {
        const char* what;
        std::function<void()> act;
        QRgb left, top, right, bottom, inside;  // border pixels and the background
        QRgb iconAt3, iconAt4;                  // the icon's column 8 at rows 3 and 4... of 16
        bool lit;
        int presses;
    };
    const Case cases[] = {
        {"flat at rest", [] {}, white, white, white, white, white, blue, blue, false, 0},
        {"the pointer over it", [&] { Enter(); }, light, light, shadow, shadow, green, red, red,
         true, 0},
        {"the pointer gone outside the dialog", [&] { Leave(); }, white, white, white, white, white,
         blue, blue, false, 0},
        {"pressed",
         [&] {
             // While pressed the icon starts at row 4 instead of 3, so row 3 shows the green
             // background and row 4 the icon's red.
             Enter();
             Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
         },
         shadow, shadow, light, light, green, green, red, true, 0},
        {"released: one press",
         [&] {
             // The release completes the click begun in the row before; leaving then puts out the
             // light before the picture is taken.
             Mouse(QEvent::MouseButtonRelease, Qt::NoButton, Qt::LeftButton);
             Leave();
         },
         white, white, white, white, white, blue, blue, false, 1},
        {"a drag from elsewhere", [&] { Mouse(QEvent::MouseMove, Qt::LeftButton); }, white, white,
         white, white, white, blue, blue, false, 1},
        {"a double click: two presses, no more",
         [&] {
             // This is the order in which Qt delivers a double click: the second press arrives as
             // a MouseButtonDblClick. Both must count, which takes the total from 1 to 3.
             Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
             Mouse(QEvent::MouseButtonRelease, Qt::NoButton, Qt::LeftButton);
             Mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton);
             Mouse(QEvent::MouseButtonRelease, Qt::NoButton, Qt::LeftButton);
             Leave();
         },
         white, white, white, white, white, blue, blue, false, 3},
    };
    for (const Case& c : cases) {
        // Names the row in each failure message, since all the rows share the same checks.
        SCOPED_TRACE(c.what);
        c.act();
        const QImage picture = Picture(*button);
        // The border is sampled at the middle of each side, away from the corners where two line
        // colours meet. Column 2 lies inside the border lines and clear of the icon, so it shows
        // the plain background.
        EXPECT_EQ(picture.pixel(0, 25), c.left);
        EXPECT_EQ(picture.pixel(60, 0), c.top);
        EXPECT_EQ(picture.pixel(119, 25), c.right);
        EXPECT_EQ(picture.pixel(60, 49), c.bottom);
        EXPECT_EQ(picture.pixel(2, 25), c.inside);
        EXPECT_EQ(picture.pixel(iconX + 8, 3), c.iconAt3);
        EXPECT_EQ(picture.pixel(iconX + 8, 4), c.iconAt4);
        // Either reason is enough to light the button, so the two are checked together.
        EXPECT_EQ(button->IsMouseOver() || button->isDown(), c.lit);
        EXPECT_EQ(presses, c.presses);
    }
    // Pressed, the icon's left column moves one pixel right.
    EXPECT_EQ(Picture(*button).pixel(iconX, 10), blue);
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    EXPECT_NE(Picture(*button).pixel(iconX, 10), red);
    // At rest the icon covers columns 52 to 67, pressed 53 to 68. Column 68 is red only if the
    // icon has really moved.
    EXPECT_EQ(Picture(*button).pixel(iconX + 16, 10), red);
    Mouse(QEvent::MouseButtonRelease, Qt::NoButton, Qt::LeftButton);
}

TEST_F(ColorButtonTest, OneIconServesBothStatesAndADisabledButtonIsGreyed) {
    // With 0 as the second icon, the first has to appear both at rest and under the pointer.
    button->LoadIcons(7002, 0);
    EXPECT_EQ(button->IconSize(), QSize(16, 16));
    const int iconX = (120 - 16) / 2;
    EXPECT_EQ(Picture(*button).pixel(iconX + 8, 10), qRgb(220, 0, 0));
    Enter();
    EXPECT_EQ(Picture(*button).pixel(iconX + 8, 10), qRgb(220, 0, 0));
    Leave();
    button->setEnabled(false);
    // The icon is plain red when enabled, so a greyish pixel at the same place shows that the
    // disabled state changed the icon itself.
    const QRgb greyed = Picture(*button).pixel(iconX + 8, 10);
    EXPECT_TRUE(Greyish(greyed)) << std::hex << greyed;
    // Left of the caption: 3 pixels from the left edge, centred in the height.
    button->setEnabled(true);
    button->SetAlign(CColorButton::kAlignLeft);
    button->update();
    const QImage left = Picture(*button);
    // The icon is 16 pixels high in a button of 50, so it starts at row (50 - 16) / 2 = 17. Each
    // red pixel on its edge is paired with the one just outside, which pins the position to the
    // exact pixel.
    EXPECT_EQ(left.pixel(3, 17), qRgb(220, 0, 0));
    EXPECT_NE(left.pixel(2, 17), qRgb(220, 0, 0));
    EXPECT_EQ(left.pixel(10, (50 - 16) / 2), qRgb(220, 0, 0));
    EXPECT_NE(left.pixel(10, (50 - 16) / 2 - 1), qRgb(220, 0, 0));
}

TEST_F(ColorButtonTest, ARaisedButtonHasFourLinesAndIsNeverLitByThePointer) {
    button->SetFlat(FALSE);
    button->SetInactiveBgColor(RGB(255, 255, 255), 1);
    // Focus would add a black frame and push the lines inwards, so it is taken away before the
    // outer lines are measured.
    button->setFocusPolicy(Qt::NoFocus);
    button->clearFocus();
    Enter();
    EXPECT_FALSE(button->IsMouseOver());
    const QImage picture = Picture(*button);
    EXPECT_EQ(picture.pixel(0, 25), System(QPalette::Light).rgb());
    EXPECT_EQ(picture.pixel(1, 25), System(QPalette::Midlight).rgb());
    EXPECT_EQ(picture.pixel(119, 25), System(QPalette::Shadow).rgb());
    EXPECT_EQ(picture.pixel(118, 25), System(QPalette::Dark).rgb());
    EXPECT_EQ(picture.pixel(60, 49), System(QPalette::Shadow).rgb());
    EXPECT_EQ(picture.pixel(60, 48), System(QPalette::Dark).rgb());
    EXPECT_EQ(picture.pixel(2, 25), qRgb(255, 255, 255));
    // Focused: framed in black, the lines one pixel further in.
    button->setFocusPolicy(Qt::StrongFocus);
    button->setFocus();
    const QImage focused = Picture(*button);
    // The frame takes column 0, so the light line moves from 0 to 1 and the shadow line on the
    // right from 119 to 118.
    EXPECT_EQ(focused.pixel(0, 25), qRgb(0, 0, 0));
    EXPECT_EQ(focused.pixel(1, 25), System(QPalette::Light).rgb());
    EXPECT_EQ(focused.pixel(118, 25), System(QPalette::Shadow).rgb());
}

TEST_F(ColorButtonTest, TheColoursGoBackToTheSystemsAndTheCursorIsTheHoverCursor) {
    // Read before any setter runs, as these are the values the resets must bring back.
    const COLORREF face = button->GetInactiveBkColor();
    const COLORREF text = button->GetInactiveTextColor();
    button->SetInactiveBgColor(RGB(1, 2, 3), 0);
    button->SetActiveBgColor(RGB(1, 2, 3), 0);
    button->SetInactiveFgColor(RGB(1, 2, 3), 0);
    button->SetActiveFgColor(RGB(1, 2, 3), 0);
    // Counted only after the colours are set, so the checks below cover the resets alone. The
    // three called with 0 must add nothing and the one called with 1 exactly one redraw.
    int before = button->RedrawCount();
    button->ResetInactiveBkColor(0);
    button->ResetActiveBkColor(0);
    button->ResetInactiveTextColor(0);
    EXPECT_EQ(button->RedrawCount(), before);
    button->ResetActiveTextColor(1);
    EXPECT_EQ(button->RedrawCount(), before + 1);
    EXPECT_EQ(button->GetInactiveBkColor(), face);
    EXPECT_EQ(button->GetActiveBkColor(), face);
    EXPECT_EQ(button->GetInactiveTextColor(), text);
    EXPECT_EQ(button->GetActiveTextColor(), text);
    EXPECT_TRUE(button->SetHoverCursor(7001));
    // Qt sets this attribute when a widget gets a cursor of its own and clears it in unsetCursor,
    // so it tells whether the button has one.
    EXPECT_TRUE(button->testAttribute(Qt::WA_SetCursor));
    EXPECT_FALSE(button->SetHoverCursor(4242));
    // -1 is accepted and removes the cursor, whereas the unknown id above is refused.
    EXPECT_TRUE(button->SetHoverCursor(-1));
    EXPECT_FALSE(button->testAttribute(Qt::WA_SetCursor));
}

TEST_F(ColorButtonTest, TheSettersRedrawAsTheirRulesSay) {
    struct Case {
        const char* what;
        std::function<void(CColorButton&)> call;
        bool redraws;
    };
    // The rows share one button and build on each other: aligning left comes after aligning above,
    // and the checks after the loop rely on the last alignment and on the hidden caption.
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
        // Only growth is tested, so a setter may redraw more than once and still pass.
        EXPECT_EQ(button->RedrawCount() > before, c.redraws) << c.what;
    }
    EXPECT_EQ(button->GetAlign(), 0);
    EXPECT_FALSE(button->GetShowText());
}

TEST_F(ColorButtonTest, TheNormalAndTheActiveColourAreDrawn) {
    button->SetInactiveBgColor(RGB(255, 255, 255), 1);
    button->SetActiveBgColor(RGB(0, 128, 0), 1);
    // The sampled point is the middle of the button, where a caption would put letters over the
    // background.
    button->SetShowText(FALSE);
    EXPECT_EQ(Picture(*button).pixel(60, 25), qRgb(255, 255, 255));
    // The pointer arrives here through a real enter event, not the move used by Enter(). The
    // button sits at (20, 20), so its point (5, 5) is (25, 25) in the parent.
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
    // A cursor made from a picture has a pixmap, while Qt's standard shapes have none; this shows
    // that the resource was really loaded.
    EXPECT_FALSE(button->cursor().pixmap().isNull());
    EXPECT_TRUE(button->testAttribute(Qt::WA_SetCursor));
    EXPECT_TRUE(button->SetBtnCursor(-1));
    EXPECT_FALSE(button->testAttribute(Qt::WA_SetCursor));
    EXPECT_FALSE(button->SetBtnCursor(4242));
}

TEST_F(ColorButtonTest, ATransparentButtonShowsItsParentsPictureBeneathIt) {
    // Makes the parent paint its red background itself, so there is something to see beneath the
    // button.
    parent.setAutoFillBackground(true);
    QPalette red = parent.palette();
    red.setColor(QPalette::Window, QColor(200, 0, 0));
    parent.setPalette(red);
    // White is set on purpose: were the button still filling its own background, the pixel would
    // be white and not the parent's red.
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
    // The replacement has to take over this flag as well, along with the caption and the id.
    original->setDefault(true);
    layout->addWidget(original);
    // Ties the button to id 1058, the id under which the dialog finds it and reports its command.
    dialog.AttachButton(original, 1058);
    int commands = 0;
    dialog.OnCommandId(1058, [&] { ++commands; });

    CColorButton colour;
    // Stops the test on failure, because everything after it depends on the replacement having
    // taken place.
    ASSERT_TRUE(colour.SubclassDlgItem(1058, &dialog));
    EXPECT_EQ(dialog.GetDlgItem(1058), &colour);
    EXPECT_EQ(colour.text(), "管理");
    EXPECT_TRUE(colour.GetDefault());
    EXPECT_EQ(colour.parentWidget(), dialog.Dialog());
    // A click on the new button must reach the handler registered for the old one, and only once.
    colour.click();
    EXPECT_EQ(commands, 1);
    EXPECT_FALSE(colour.SubclassDlgItem(4242, &dialog));
    colour.setParent(nullptr);  // the test owns it, not the dialog
}

}  // namespace
