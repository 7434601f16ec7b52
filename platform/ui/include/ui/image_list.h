// A list of equally sized images that controls name by index: list rows, tree items, toolbar
// buttons, tabs and header items.
//
// A control keeps the index, not the picture, so images added to the list later show in the
// rows that name them once the control redraws them (SetImageList again, or the row's image set
// again).
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

#include <vector>

#include "ui/win_types.h"

inline constexpr UINT ILC_MASK = 0x0001;
inline constexpr UINT ILC_COLOR = 0x0000;
inline constexpr UINT ILC_COLOR4 = 0x0004;
inline constexpr UINT ILC_COLOR8 = 0x0008;
inline constexpr UINT ILC_COLOR16 = 0x0010;
inline constexpr UINT ILC_COLOR24 = 0x0018;
inline constexpr UINT ILC_COLOR32 = 0x0020;

// Which list of a control an image list is: big icons, small icons, check-box states.
inline constexpr int LVSIL_NORMAL = 0;
inline constexpr int LVSIL_SMALL = 1;
inline constexpr int LVSIL_STATE = 2;
inline constexpr int TVSIL_NORMAL = 0;

class CImageList {
public:
    CImageList() = default;

    // Images of cx x cy; the other arguments are the platform's sizing hints and are kept only.
    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    bool IsCreated() const { return size_.isValid(); }
    QSize ImageSize() const { return size_; }
    int GetImageCount() const { return static_cast<int>(images_.size()); }

    // One image, scaled to the list's size when it differs; the index it got.
    int Add(const QIcon& icon);
    int Add(const QPixmap& image);
    // A strip of images side by side, cx pixels each; pixels of the mask colour become
    // transparent. The index of the first image, -1 when the strip holds none.
    int Add(const QPixmap& strip, COLORREF mask);
    BOOL Replace(int index, const QIcon& icon);
    BOOL Remove(int index);
    void DeleteImageList() { images_.clear(); }

    // The image, or a null icon for an index the list does not hold.
    QIcon ExtractIcon(int index) const;

private:
    QSize size_;
    UINT flags_ = 0;
    std::vector<QIcon> images_;
};

namespace ui {

// The picture with every pixel of the colour made transparent.
QPixmap MaskedPixmap(const QPixmap& picture, COLORREF mask);

}  // namespace ui
