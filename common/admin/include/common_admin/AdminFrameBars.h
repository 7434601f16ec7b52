// The bars of an administrative program's frame: a rebar whose first band is the toolbar and
// whose second is the caption banner, white on grey, showing the image of what is chosen in
// the tree at its left.
#pragma once

#include <QSize>

#include <string>
#include <vector>

#include "ui/win_types.h"

class CFrameWnd;
class CImageList;
class CLabelControl;
class CReBar;
class CToolBar;

// One position of the toolbar: a command with its text, or a separator (id 0) of a width.
struct AdminToolButton {
    UINT id;
    const char* text;
    bool dropDown = false;
    int separatorWidth = 0;
};

struct AdminToolBarImages {
    UINT normalBitmap;  // strips of images side by side, magenta transparent
    UINT hotBitmap;
    int stripImageWidth;  // the width of one image in the strips
    QSize imageSize;      // the size the buttons show them at
};

// The toolbar as band 1 (new row, no gripper): flat, transparent, tips and fly-by prompts,
// fixed size, buttons 50 to 150 wide with drop-down arrows. The n-th button that is no
// separator shows image n. The band is at least one button and bandButtons buttons wide.
// Null when the bar cannot be made.
CToolBar* AddAdminToolBar(CFrameWnd& frame, CReBar& rebar, const AdminToolBarImages& images,
                          const std::vector<AdminToolButton>& buttons, int bandButtons);

inline constexpr COLORREF kBannerBackColour = 0x808080;  // grey
inline constexpr COLORREF kBannerForeColour = 0xFFFFFF;  // white
inline constexpr int kBannerHeight = 22;
inline constexpr int kBannerX = 27;

// The caption banner as band 2 (new row, no gripper, grey, image 0, at least 200 by 22): the
// caption bold at points, left-aligned, white on grey. Images are the band images (the rebar's
// list; the caller keeps it alive).
CLabelControl* AddCaptionBanner(CFrameWnd& frame, CReBar& rebar, CImageList* images,
                                const std::string& caption, int points, int width);

// On every resize of the frame: the banner at x 27 of its band (the band's row lies below the
// toolbar's), as wide as the client and 22 pixels high.
void PlaceCaptionBanner(CReBar& rebar, CLabelControl& banner, int clientWidth);

// Shows image of the band images in the banner's band (-1: none).
void SetBannerImage(CReBar& rebar, int image);
