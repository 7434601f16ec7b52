#include "common_admin/AdminFrameBars.h"

#include <QMainWindow>
#include <QObject>
#include <QPixmap>
#include <QToolButton>

#include <algorithm>

#include "common_controls/LabelControl.h"
#include "ui/frame_wnd.h"
#include "ui/image_list.h"
#include "ui/rebar.h"
#include "ui/resources.h"
#include "ui/tool_bar.h"

namespace {

constexpr COLORREF kTransparentColour = 0xFF00FF;  // magenta
constexpr UINT kBannerBand = 1;

// The images of a bitmap strip; an empty list when the program has no such bitmap.
CImageList* StripImages(UINT bitmap, int imageWidth, QSize size) {
    auto* images = new CImageList;
    images->Create(size.width(), size.height(), ILC_COLOR32 | ILC_MASK, 7, 0);
    QPixmap strip;
    if (auto bytes = ui::LoadResourceBytes("bitmap", bitmap)) strip.loadFromData(*bytes);
    if (strip.isNull()) return images;
    // Each image of the strip, at the size the buttons show.
    auto* cut = new CImageList;
    cut->Create(imageWidth, strip.height(), ILC_COLOR32 | ILC_MASK, 7, 0);
    cut->Add(strip, kTransparentColour);
    for (int i = 0; i < cut->GetImageCount(); ++i) images->Add(cut->ExtractIcon(i));
    delete cut;
    return images;
}

}  // namespace

CToolBar* AddAdminToolBar(CFrameWnd& frame, CReBar& rebar, const AdminToolBarImages& images,
                          const std::vector<AdminToolButton>& buttons, int bandButtons) {
    auto* bar = new CToolBar(frame.MainWindow());
    if (!bar->CreateEx(&frame, TBSTYLE_FLAT | TBSTYLE_TRANSPARENT | TBSTYLE_TOOLTIPS)) {
        delete bar;
        return nullptr;
    }
    bar->SetButtonWidth(50, 150);
    bar->SetExtendedStyle(TBSTYLE_EX_DRAWDDARROWS);
    CImageList* normal = StripImages(images.normalBitmap, images.stripImageWidth, images.imageSize);
    CImageList* hot = StripImages(images.hotBitmap, images.stripImageWidth, images.imageSize);
    // The lists live as long as their toolbar.
    QObject::connect(bar, &QObject::destroyed, [normal, hot] {
        delete normal;
        delete hot;
    });
    std::vector<UINT> ids;
    for (const AdminToolButton& button : buttons) ids.push_back(button.id);
    bar->SetButtons(ids.data(), static_cast<int>(ids.size()));
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
        if (buttons[i].id == ID_SEPARATOR) continue;
        bar->SetButtonText(i, buttons[i].text);
        if (buttons[i].dropDown) bar->SetButtonStyle(i, bar->GetButtonStyle(i) | TBSTYLE_DROPDOWN);
    }
    bar->SetImageList(normal);
    bar->SetHotImageList(hot);
    bar->SetSizes(QSize(50, images.imageSize.height() + 20), images.imageSize);
    bar->SetBarStyle(bar->GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_FIXED);

    if (!rebar.AddBar(bar, {}, nullptr, RBBS_BREAK | RBBS_NOGRIPPER)) return nullptr;
    // One button at least, bandButtons of them as the band's width; never narrower than the
    // buttons as this font draws them.
    int button = 50;
    for (int i = 0; i < bar->GetCount(); ++i)
        if (QToolButton* widget = bar->ButtonWidget(i))
            button = std::max(button, std::min(150, widget->sizeHint().width()));
    REBARBANDINFO info;
    info.fMask = RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_IDEALSIZE;
    info.cxMinChild = static_cast<UINT>(button);
    info.cyMinChild = static_cast<UINT>(bar->sizeHint().height());
    info.cx = info.cxIdeal = static_cast<UINT>(button * bandButtons);
    rebar.SetBandInfo(rebar.GetBandCount() - 1, &info);
    return bar;
}

CLabelControl* AddCaptionBanner(CFrameWnd& frame, CReBar& rebar, CImageList* images,
                                const std::string& caption, int points, int width) {
    auto* banner = new CLabelControl(frame.MainWindow());
    if (!banner->Create(caption, true, QRect(0, 0, width, kBannerHeight), frame.MainWindow(), 0)) {
        delete banner;
        return nullptr;
    }
    COleFont font = banner->GetFont();
    font.SetBold(TRUE);
    font.SetSize(CY{static_cast<std::int64_t>(points) * 10000});
    banner->SetTextAlign(fmTextAlignLeft);
    banner->SetForeColor(kBannerForeColour);
    banner->SetBackColor(kBannerBackColour);
    banner->setFixedHeight(kBannerHeight);
    rebar.SetImageList(images);
    REBARBANDINFO info;
    info.fMask =
        RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_COLORS | RBBIM_IMAGE;
    info.fStyle = RBBS_BREAK | RBBS_NOGRIPPER;
    info.hwndChild = banner;
    info.cxMinChild = 200;
    info.cyMinChild = kBannerHeight;
    info.cx = static_cast<UINT>(width);
    info.clrFore = kBannerForeColour;
    info.clrBack = kBannerBackColour;
    info.iImage = 0;
    if (!rebar.InsertBand(static_cast<UINT>(-1), &info)) return nullptr;
    return banner;
}

void PlaceCaptionBanner(CReBar& rebar, CLabelControl& banner, int clientWidth) {
    REBARBANDINFO info;
    info.fMask = RBBIM_SIZE;
    info.cx = static_cast<UINT>(std::max(clientWidth, 200));
    rebar.SetBandInfo(kBannerBand, &info);
    banner.setFixedHeight(kBannerHeight);
}

void SetBannerImage(CReBar& rebar, int image) {
    REBARBANDINFO info;
    info.fMask = RBBIM_IMAGE;
    info.iImage = image;
    rebar.SetBandInfo(kBannerBand, &info);
}
