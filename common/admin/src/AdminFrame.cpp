#include "common_admin/AdminFrame.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QPainter>
#include <QScreen>

#include <vector>

#include "common_controls/LabelControl.h"
#include "ui/frame_wnd.h"
#include "ui/image_list.h"
#include "ui/rebar.h"
#include "ui/resources.h"

namespace admin {

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kBannerGrey = RGB(128, 128, 128);

// A stand-in image where the program has no bitmap: a rounded tile with the first character.
QPixmap DrawnImage(int width, const char* text, bool hot) {
    QPixmap image(width, 20);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour(50, 90, 160);
    painter.setPen(colour.darker(150));
    painter.setBrush(hot ? colour.lighter(140) : colour);
    painter.drawRoundedRect(QRectF(width / 2.0 - 8.5, 1.5, 17, 17), 4, 4);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(12);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRectF(0, 1, width, 18), Qt::AlignCenter, QString::fromUtf8(text).left(1));
    return image;
}

// The button images in the order of the buttons, from the strip of a bitmap or drawn.
CImageList* ButtonImages(std::span<const ToolButton> buttons, UINT bitmap, int width, bool hot,
                         QObject* owner) {
    auto* images = new CImageList;
    images->Create(width, 20, ILC_COLOR32 | ILC_MASK, static_cast<int>(buttons.size()), 0);
    CImageList strip;
    strip.Create(width, 20, ILC_COLOR32 | ILC_MASK, 12, 0);
    if (const auto bytes = ui::LoadResourceBytes("bitmap", bitmap)) {
        QPixmap picture;
        if (picture.loadFromData(*bytes)) strip.Add(picture, kMagenta);
    }
    for (const ToolButton& button : buttons) {
        if (button.id == ID_SEPARATOR) continue;
        if (button.image < strip.GetImageCount()) {
            images->Add(strip.ExtractIcon(button.image));
        } else {
            images->Add(DrawnImage(width, button.text, hot));
        }
    }
    QObject::connect(owner, &QObject::destroyed, [images] { delete images; });
    return images;
}

}  // namespace

QSize ScreenSize() {
    const QScreen* screen = QApplication::primaryScreen();
    return screen != nullptr ? screen->size() : QSize(1024, 768);
}

std::unique_ptr<QObject> WatchClientSize(CFrameWnd& frame, std::function<void(int, int)> onSize) {
    struct Resized : QObject {
        Resized(CFrameWnd& frame, std::function<void(int, int)> onSize)
            : frame(frame), onSize(std::move(onSize)) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Resize) {
                const QWidget* client = frame.MainWindow()->centralWidget();
                if (client != nullptr) onSize(client->width(), client->height());
            }
            return false;
        }
        CFrameWnd& frame;
        std::function<void(int, int)> onSize;
    };
    auto watch = std::make_unique<Resized>(frame, std::move(onSize));
    frame.MainWindow()->installEventFilter(watch.get());
    return watch;
}

CReBar* CreateReBar(CFrameWnd& frame) {
    auto* rebar = new CReBar(frame.MainWindow());
    if (!rebar->Create(&frame, RBS_BANDBORDERS)) {
        delete rebar;
        return nullptr;
    }
    return rebar;
}

CToolBar* AddToolBarBand(CFrameWnd& frame, CReBar& rebar, std::span<const ToolButton> buttons,
                         UINT normalBitmap, UINT hotBitmap, int imageWidth, int bandButtons) {
    auto* bar = new CToolBar(frame.MainWindow());
    if (!bar->CreateEx(&frame, TBSTYLE_FLAT | TBSTYLE_TRANSPARENT,
                       WS_CHILD | WS_VISIBLE | CBRS_TOP)) {
        delete bar;
        return nullptr;
    }
    bar->SetButtonWidth(50, 150);
    bar->SetExtendedStyle(TBSTYLE_EX_DRAWDDARROWS);
    bar->SetImageList(ButtonImages(buttons, normalBitmap, imageWidth, false, bar));
    bar->SetHotImageList(ButtonImages(buttons, hotBitmap, imageWidth, true, bar));
    std::vector<UINT> ids;
    for (const ToolButton& button : buttons) ids.push_back(button.id);
    bar->SetButtons(ids.data(), static_cast<int>(ids.size()));
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
        if (buttons[i].id == ID_SEPARATOR) continue;
        bar->SetButtonText(i, buttons[i].text);
        if (buttons[i].style != TBSTYLE_BUTTON)
            bar->SetButtonStyle(i, bar->GetButtonStyle(i) | buttons[i].style);
    }
    bar->SetSizes(QSize(50, 40), QSize(30, 20));
    bar->SetBarStyle(bar->GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_FIXED);

    QRect first;
    bar->GetItemRect(0, &first);
    REBARBANDINFO band;
    band.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_IDEALSIZE;
    band.fStyle = RBBS_BREAK | RBBS_NOGRIPPER;
    band.hwndChild = bar;
    band.cxMinChild = static_cast<UINT>(first.width());
    band.cyMinChild = static_cast<UINT>(first.height());
    band.cx = band.cxIdeal = static_cast<UINT>(first.width() * bandButtons);
    if (!rebar.InsertBand(static_cast<UINT>(-1), &band)) return nullptr;
    return bar;
}

CLabelControl* AddBannerBand(CFrameWnd& frame, CReBar& rebar, const Banner& banner) {
    auto* label = new CLabelControl(frame.MainWindow());
    if (!label->Create(banner.caption, true, QRect(0, 0, 300, 22), frame.MainWindow(), banner.id)) {
        delete label;
        return nullptr;
    }
    COleFont font = label->GetFont();
    font.SetBold(TRUE);
    font.SetSize(CY{static_cast<LONGLONG>(banner.pointSize) * 10000});
    label->SetTextAlign(fmTextAlignLeft);
    label->SetForeColor(static_cast<LONG>(RGB(255, 255, 255)));
    label->SetBackColor(static_cast<LONG>(kBannerGrey));
    REBARBANDINFO band;
    band.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_COLORS |
                 RBBIM_IMAGE | RBBIM_ID;
    band.fStyle = RBBS_BREAK | RBBS_NOGRIPPER;
    band.hwndChild = label;
    band.cxMinChild = static_cast<UINT>(banner.minWidth);
    band.cyMinChild = 22;
    band.cx = static_cast<UINT>(banner.width);
    band.clrBack = kBannerGrey;
    band.iImage = banner.image;
    band.wID = banner.id;
    if (!rebar.InsertBand(static_cast<UINT>(-1), &band)) return nullptr;
    return label;
}

void SetBannerImage(CReBar& rebar, int image) {
    const UINT last = rebar.GetBandCount();
    if (last == 0) return;
    REBARBANDINFO band;
    band.fMask = RBBIM_IMAGE;
    band.iImage = image;
    rebar.SetBandInfo(last - 1, &band);
}

}  // namespace admin
