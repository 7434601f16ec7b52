// What the frames of the administrative programs share: the client sized for the screen and
// told of each resize, the rebar, the toolbar in its first band and the caption banner in the
// second, which names what the operator chose.
#pragma once

#include <QSize>

#include <functional>
#include <memory>
#include <span>
#include <string>

#include "ui/tool_bar.h"
#include "ui/win_types.h"

class CFrameWnd;
class CLabelControl;
class CReBar;
class QObject;

namespace admin {

// The primary screen's size, which the frames lay their client out for; 1024 x 768 where
// there is no screen.
QSize ScreenSize();

// Calls onSize with the width and height of the frame's client area after each resize of its
// window, for as long as the returned watcher lives (the frame keeps it).
std::unique_ptr<QObject> WatchClientSize(CFrameWnd& frame, std::function<void(int, int)> onSize);

// The frame's rebar with band borders; null, and nothing left behind, when it cannot be made.
CReBar* CreateReBar(CFrameWnd& frame);

// One button of the toolbar; id ID_SEPARATOR is a separator (image and text unused).
struct ToolButton {
    UINT id;
    int image;  // index in the program's bitmap strips
    const char* text;
    UINT style = TBSTYLE_BUTTON;
};

// The toolbar: flat and transparent, tool tips, fly-by prompts and a fixed size; buttons 50 to
// 150 pixels wide with their text below the image and drop-down arrows drawn. The images come
// from the strips of bitmaps normalBitmap and hotBitmap (imageWidth pixels per image, magenta
// transparent); a program without such a bitmap gets drawn tiles with each button's first
// character. Added to the rebar as its first band: new row, no gripper, at least one button
// and bandButtons buttons wide. Null when the bar could not be made.
CToolBar* AddToolBarBand(CFrameWnd& frame, CReBar& rebar, std::span<const ToolButton> buttons,
                         UINT normalBitmap, UINT hotBitmap, int imageWidth, int bandButtons);

struct Banner {
    std::string caption;
    int pointSize;  // bold
    UINT id;        // the control's id
    int minWidth;   // of the band's child; 22 pixels high
    int width;      // of the band; 0: the rest of the row
    int image = 0;  // of the rebar's image list, -1 none
};

// The caption banner: white on grey (0x808080), left-aligned, in a new row of the rebar with
// the same grey behind it and no gripper.
CLabelControl* AddBannerBand(CFrameWnd& frame, CReBar& rebar, const Banner& banner);

// The band that holds the banner shows that image of the rebar's image list.
void SetBannerImage(CReBar& rebar, int image);

}  // namespace admin
