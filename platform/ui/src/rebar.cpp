/*
 * Arranges child widgets as bands in rows below a frame's menu, each band a frame holding an
 * image, a text and the child. bands_ holds the order and settings of the bands, and the row
 * layouts are derived from it. Changes to a band's settings go through ApplyBand, which puts them
 * on its widgets, and changes that can move bands end in Relayout, which rebuilds the rows. Bands
 * are addressed by their current index, which shifts on insertion and deletion; IDToIndex finds
 * one by its id.
 */
#include "ui/rebar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPalette>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

#include "ui/frame_wnd.h"
#include "ui/image_list.h"
#include "ui/qt_text.h"

namespace {

// ApplyBand finds a band's two labels by these object names, so InsertBand must set the same ones.
constexpr const char* kBandTextName = "nestiva.bandText";
constexpr const char* kBandImageName = "nestiva.bandImage";

}  // namespace

CReBar::CReBar(QWidget* parent) : QWidget(parent), rows_(new QVBoxLayout(this)) {
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(1);
    // The height follows the size hint of the rows, while the width takes what the frame offers.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

CReBar::~CReBar() = default;

BOOL CReBar::Create(CFrameWnd* frame, DWORD, DWORD) {
    if (frame == nullptr) return FALSE;
    // The frame's top area holds the bar; it neither moves nor floats.
    auto* holder = new QToolBar(frame->MainWindow());
    holder->setMovable(false);
    holder->setFloatable(false);
    // Keeps a right click from reaching the main window, whose default menu could hide the
    // toolbar.
    holder->setContextMenuPolicy(Qt::PreventContextMenu);
    holder->addWidget(this);
    frame->MainWindow()->addToolBar(Qt::TopToolBarArea, holder);
    return TRUE;
}

BOOL CReBar::AddBar(QWidget* bar, const std::string& text, const QPixmap* background, DWORD style) {
    if (bar == nullptr) return FALSE;
    REBARBANDINFO info;
    // InsertBand stores the structure whole and does not read this mask; it records which fields
    // were filled.
    info.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_TEXT | RBBIM_CHILDSIZE;
    info.fStyle = style;
    info.lpText = text;
    info.hwndChild = bar;
    const QSize hint = bar->sizeHint();
    // A widget without a layout or a hint of its own reports -1, which would turn into a huge
    // unsigned width.
    info.cxMinChild = static_cast<UINT>(std::max(hint.width(), 0));
    info.cyMinChild = static_cast<UINT>(std::max(hint.height(), 0));
    if (background != nullptr) {
        info.fMask |= RBBIM_BACKGROUND;
        info.hbmBack = *background;
    }
    // The largest UINT as index is cut to the band count by InsertBand, so the band goes to the
    // end.
    return InsertBand(static_cast<UINT>(-1), &info);
}

// Copies the caller's structure into the new band, builds its widgets and shows the settings
// before the band enters bands_. An index beyond the end appends.
BOOL CReBar::InsertBand(UINT index, const REBARBANDINFO* info) {
    if (info == nullptr) return FALSE;
    Band band{*info, new QFrame(this)};
    auto* frameWidget = static_cast<QFrame*>(band.frame);
    frameWidget->setFrameShape(QFrame::NoFrame);
    auto* layout = new QHBoxLayout(frameWidget);
    layout->setContentsMargins(2, 1, 2, 1);
    layout->setSpacing(4);
    auto* image = new QLabel(frameWidget);
    image->setObjectName(kBandImageName);
    layout->addWidget(image);
    auto* label = new QLabel(frameWidget);
    label->setObjectName(kBandTextName);
    layout->addWidget(label);
    if (info->hwndChild != nullptr) {
        info->hwndChild->setParent(frameWidget);
        // The stretch of 1 gives the child the width that image and text leave over.
        layout->addWidget(info->hwndChild, 1);
        // Changing the parent hides a widget, so the child has to be shown again.
        info->hwndChild->show();
    }
    ApplyBand(band);
    const std::size_t at = std::min<std::size_t>(index, bands_.size());
    bands_.insert(bands_.begin() + static_cast<std::ptrdiff_t>(at), band);
    Relayout();
    return TRUE;
}

BOOL CReBar::DeleteBand(UINT index) {
    if (index >= bands_.size()) return FALSE;
    // Copied first, since the erase drops the entry while its frame and child are still needed.
    Band band = bands_[index];
    bands_.erase(bands_.begin() + index);
    // The child belongs to its owner, not to the band.
    if (band.info.hwndChild != nullptr) {
        // Moved out before the frame is deleted, because deleting a frame deletes the widgets
        // inside it. Hidden under the bar, the child can be used again by its owner.
        band.info.hwndChild->hide();
        band.info.hwndChild->setParent(this);
    }
    delete band.frame;
    Relayout();
    return TRUE;
}

// Puts the stored settings on the band's widgets; the width and the place in a row are left to
// Relayout.
void CReBar::ApplyBand(Band& band) {
    auto* label = band.frame->findChild<QLabel*>(kBandTextName);
    label->setText(ui::ToQString(band.info.lpText));
    label->setVisible(!band.info.lpText.empty());
    auto* image = band.frame->findChild<QLabel*>(kBandImageName);
    // Without an image list, or with a negative image index, the icon stays null and its label is
    // hidden.
    const QIcon icon = images_ != nullptr && band.info.iImage >= 0
                           ? images_->ExtractIcon(band.info.iImage)
                           : QIcon();
    if (!icon.isNull()) image->setPixmap(icon.pixmap(images_->ImageSize()));
    image->setVisible(!icon.isNull());
    // CLR_DEFAULT leaves that colour as it is, so each of the two can be set alone.
    if (band.info.clrBack != CLR_DEFAULT || band.info.clrFore != CLR_DEFAULT) {
        QPalette palette = band.frame->palette();
        if (band.info.clrBack != CLR_DEFAULT)
            palette.setColor(QPalette::Window,
                             QColor(GetRValue(band.info.clrBack), GetGValue(band.info.clrBack),
                                    GetBValue(band.info.clrBack)));
        if (band.info.clrFore != CLR_DEFAULT)
            palette.setColor(QPalette::WindowText,
                             QColor(GetRValue(band.info.clrFore), GetGValue(band.info.clrFore),
                                    GetBValue(band.info.clrFore)));
        band.frame->setPalette(palette);
        // The band's own colours, not the roles of the toolbar that holds the bar.
        band.frame->setBackgroundRole(QPalette::Window);
        band.frame->setForegroundRole(QPalette::WindowText);
        band.frame->setAutoFillBackground(true);
    }
    // Comes after the colours on purpose: the bitmap takes over the Window brush and so wins over
    // clrBack, while clrFore stays in force.
    if (!band.info.hbmBack.isNull()) {
        QPalette palette = band.frame->palette();
        palette.setBrush(QPalette::Window, QBrush(band.info.hbmBack));
        band.frame->setPalette(palette);
        // The band's own colours, not the roles of the toolbar that holds the bar.
        band.frame->setBackgroundRole(QPalette::Window);
        band.frame->setForegroundRole(QPalette::WindowText);
        band.frame->setAutoFillBackground(true);
    }
    if (band.info.hwndChild != nullptr) {
        band.info.hwndChild->setMinimumSize(static_cast<int>(band.info.cxMinChild),
                                            static_cast<int>(band.info.cyMinChild));
    }
    band.frame->setVisible(!(band.info.fStyle & RBBS_HIDDEN));
}

// Rebuilds the rows from bands_ alone. A band with RBBS_BREAK starts a new row, and the first band
// does so whatever its style: styles none, BREAK, none give the rows {0} and {1, 2}.
void CReBar::Relayout() {
    // takeAt hands over the layout item, not the widget, so the deletes free the old layouts while
    // the band frames live on for the new rows.
    for (QHBoxLayout* row : rowLayouts_) {
        while (row->count() > 0) delete row->takeAt(0);
        rows_->removeItem(row);
        delete row;
    }
    rowLayouts_.clear();
    QHBoxLayout* row = nullptr;
    // Points into bands_, which must not grow or shrink until the last finishRow has run.
    Band* lastOfRow = nullptr;
    const auto finishRow = [&] {
        if (row == nullptr) return;
        // (2): the last visible band of the row stretches; a row without one gets the room.
        if (lastOfRow != nullptr) {
            row->setStretchFactor(lastOfRow->frame, 1);
            // Lifts the limit set from cx, which would otherwise stop the band from filling the
            // row.
            lastOfRow->frame->setMaximumWidth(QWIDGETSIZE_MAX);
        } else {
            row->addStretch(1);
        }
    };
    for (std::size_t i = 0; i < bands_.size(); ++i) {
        Band& band = bands_[i];
        if (row == nullptr || (band.info.fStyle & RBBS_BREAK)) {
            finishRow();
            row = new QHBoxLayout;
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(2);
            rows_->addLayout(row);
            rowLayouts_.push_back(row);
            lastOfRow = nullptr;
        }
        const int width = static_cast<int>(band.info.cx);
        band.frame->setMinimumWidth(static_cast<int>(band.info.cxMinChild));
        // A cx of 0 means no limit. The limit does not go below the child's minimum: cx 50 with
        // cxMinChild 80 gives 80.
        if (width > 0) {
            band.frame->setMaximumWidth(std::max(width, static_cast<int>(band.info.cxMinChild)));
        } else {
            band.frame->setMaximumWidth(QWIDGETSIZE_MAX);
        }
        row->addWidget(band.frame, 0);
        // A hidden band keeps its place in the row, and its break, but cannot be the one that
        // stretches.
        if (!(band.info.fStyle & RBBS_HIDDEN)) lastOfRow = &band;
    }
    finishRow();
    // The number of rows may have changed, so the surrounding layout has to ask for the height
    // again.
    updateGeometry();
}

BOOL CReBar::GetBandInfo(UINT index, REBARBANDINFO* info) const {
    if (index >= bands_.size() || info == nullptr) return FALSE;
    const UINT mask = info->fMask;
    *info = bands_[index].info;
    // All fields are filled whatever the mask says; the caller's mask is put back so that the
    // structure can be reused.
    info->fMask = mask;
    return TRUE;
}

// Takes over only the fields named in the mask and leaves the rest of the band as it was.
BOOL CReBar::SetBandInfo(UINT index, const REBARBANDINFO* info) {
    if (index >= bands_.size() || info == nullptr) return FALSE;
    REBARBANDINFO& band = bands_[index].info;
    const UINT mask = info->fMask;
    if (mask & RBBIM_STYLE) band.fStyle = info->fStyle;
    if (mask & RBBIM_TEXT) band.lpText = info->lpText;
    if (mask & RBBIM_CHILDSIZE) {
        band.cxMinChild = info->cxMinChild;
        band.cyMinChild = info->cyMinChild;
    }
    if (mask & RBBIM_SIZE) band.cx = info->cx;
    if (mask & RBBIM_IDEALSIZE) band.cxIdeal = info->cxIdeal;
    if (mask & RBBIM_ID) band.wID = info->wID;
    if (mask & RBBIM_BACKGROUND) band.hbmBack = info->hbmBack;
    if (mask & RBBIM_IMAGE) band.iImage = info->iImage;
    if (mask & RBBIM_COLORS) {
        band.clrFore = info->clrFore;
        band.clrBack = info->clrBack;
    }
    ApplyBand(bands_[index]);
    Relayout();
    return TRUE;
}

// Keeps the pointer without taking ownership, so the list must outlive its use here. The bands are
// redrawn at once, and nullptr removes their images.
CImageList* CReBar::SetImageList(CImageList* images) {
    CImageList* previous = images_;
    images_ = images;
    for (Band& band : bands_) ApplyBand(band);
    return previous;
}

BOOL CReBar::ShowBand(UINT index, BOOL show) {
    if (index >= bands_.size()) return FALSE;
    UINT& style = bands_[index].info.fStyle;
    // The style bit is changed along with the widget, because Relayout and ApplyBand read the bit.
    style = show ? (style & ~RBBS_HIDDEN) : (style | RBBS_HIDDEN);
    bands_[index].frame->setVisible(show != FALSE);
    Relayout();
    return TRUE;
}

// Gives the first match when several bands share an id, and -1 when there is none.
int CReBar::IDToIndex(UINT id) const {
    for (std::size_t i = 0; i < bands_.size(); ++i) {
        if (bands_[i].info.wID == id) return static_cast<int>(i);
    }
    return -1;
}

// Counts rows with at least one band not hidden. isHidden, unlike isVisible, gives the same answer
// before the bar itself is on screen.
UINT CReBar::GetRowCount() const {
    UINT rows = 0;
    for (QHBoxLayout* row : rowLayouts_) {
        for (int i = 0; i < row->count(); ++i) {
            // Null for the stretch item that fills a row without visible bands.
            QWidget* widget = row->itemAt(i)->widget();
            if (widget != nullptr && !widget->isHidden()) {
                ++rows;
                break;
            }
        }
    }
    return rows;
}

BOOL CReBar::GetRect(UINT index, QRect* rect) const {
    if (index >= bands_.size() || rect == nullptr) return FALSE;
    // A hidden band succeeds with an empty rectangle; otherwise the coordinates are relative to
    // the bar.
    const QWidget* frame = bands_[index].frame;
    *rect = frame->isHidden() ? QRect() : frame->geometry();
    return TRUE;
}
