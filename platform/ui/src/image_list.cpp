#include "ui/image_list.h"

#include <QBitmap>
#include <QColor>

#include <algorithm>

namespace ui {

QPixmap MaskedPixmap(const QPixmap& picture, COLORREF mask) {
    QPixmap masked = picture;
    const QColor colour(GetRValue(mask), GetGValue(mask), GetBValue(mask));
    masked.setMask(picture.createMaskFromColor(colour, Qt::MaskInColor));
    return masked;
}

}  // namespace ui

BOOL CImageList::Create(int cx, int cy, UINT flags, int, int) {
    if (cx <= 0 || cy <= 0) return FALSE;
    size_ = QSize(cx, cy);
    flags_ = flags;
    images_.clear();
    return TRUE;
}

int CImageList::Add(const QIcon& icon) {
    if (!IsCreated() || icon.isNull()) return -1;
    images_.push_back(icon);
    return GetImageCount() - 1;
}

int CImageList::Add(const QPixmap& image) {
    if (!IsCreated() || image.isNull()) return -1;
    const QPixmap sized = image.size() == size_ ? image
                                                : image.scaled(size_, Qt::IgnoreAspectRatio,
                                                               Qt::SmoothTransformation);
    return Add(QIcon(sized));
}

int CImageList::Add(const QPixmap& strip, COLORREF mask) {
    if (!IsCreated() || strip.isNull()) return -1;
    const QPixmap masked = ui::MaskedPixmap(strip, mask);
    const int count = strip.width() / size_.width();
    if (count == 0) return -1;
    const int first = GetImageCount();
    for (int i = 0; i < count; ++i) {
        QPixmap image = masked.copy(i * size_.width(), 0, size_.width(),
                                    std::min(strip.height(), size_.height()));
        images_.push_back(QIcon(image));
    }
    return first;
}

BOOL CImageList::Replace(int index, const QIcon& icon) {
    if (index < 0 || index >= GetImageCount() || icon.isNull()) return FALSE;
    images_[static_cast<std::size_t>(index)] = icon;
    return TRUE;
}

BOOL CImageList::Remove(int index) {
    // -1 removes every image, as the platform's list does.
    if (index == -1) {
        images_.clear();
        return TRUE;
    }
    if (index < 0 || index >= GetImageCount()) return FALSE;
    images_.erase(images_.begin() + index);
    return TRUE;
}

QIcon CImageList::ExtractIcon(int index) const {
    if (index < 0 || index >= GetImageCount()) return QIcon();
    return images_[static_cast<std::size_t>(index)];
}
