#include "ui/tab_ctrl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QVariant>

#include <algorithm>

#include "ui/image_list.h"
#include "ui/qt_text.h"

CTabCtrl::CTabCtrl(QWidget* parent) : QTabBar(parent) {
    setDrawBase(false);
    setExpanding(false);
    setUsesScrollButtons(true);
}

void CTabCtrl::ModifyStyle(DWORD remove, DWORD add) {
    if (remove & TCS_HOTTRACK) setAttribute(Qt::WA_Hover, false);
    if (add & TCS_HOTTRACK) setAttribute(Qt::WA_Hover, true);
}

int CTabCtrl::InsertItem(int index, const std::string& text, int image) {
    TCITEM item;
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    item.pszText = text;
    item.iImage = image;
    return InsertItem(index, &item);
}

int CTabCtrl::InsertItem(int index, const TCITEM* item) {
    if (item == nullptr || index < 0) return -1;
    index = std::min(index, count());
    // Inserting the first tab makes it current without any notification (1).
    index = insertTab(index, item->mask & TCIF_TEXT ? ui::ToQString(item->pszText) : QString());
    setTabData(index, QVariant::fromValue<qlonglong>(item->mask & TCIF_PARAM ? item->lParam : 0));
    SetItem(index, item);
    return index;
}

BOOL CTabCtrl::DeleteItem(int index) {
    if (index < 0 || index >= count()) return FALSE;
    removeTab(index);
    return TRUE;
}

BOOL CTabCtrl::DeleteAllItems() {
    while (count() > 0) removeTab(count() - 1);
    return TRUE;
}

BOOL CTabCtrl::GetItem(int index, TCITEM* item) const {
    if (item == nullptr || index < 0 || index >= count()) return FALSE;
    if (item->mask & TCIF_TEXT) item->pszText = ui::ToUtf8(tabText(index));
    if (item->mask & TCIF_PARAM) item->lParam = static_cast<LPARAM>(tabData(index).toLongLong());
    if (item->mask & TCIF_IMAGE) {
        const QString image = tabWhatsThis(index);
        item->iImage = image.isEmpty() ? -1 : image.toInt();
    }
    return TRUE;
}

BOOL CTabCtrl::SetItem(int index, const TCITEM* item) {
    if (item == nullptr || index < 0 || index >= count()) return FALSE;
    if (item->mask & TCIF_TEXT) setTabText(index, ui::ToQString(item->pszText));
    if (item->mask & TCIF_PARAM) setTabData(index, QVariant::fromValue<qlonglong>(item->lParam));
    if (item->mask & TCIF_IMAGE) {
        // The image index rides in the tab's what's-this text, which nothing shows.
        setTabWhatsThis(index, item->iImage >= 0 ? QString::number(item->iImage) : QString());
        ApplyImage(index);
    }
    return TRUE;
}

void CTabCtrl::ApplyImage(int index) {
    const QString image = tabWhatsThis(index);
    const QIcon icon =
        images_ != nullptr && !image.isEmpty() ? images_->ExtractIcon(image.toInt()) : QIcon();
    setTabIcon(index, icon);
}

int CTabCtrl::SetCurSel(int index) {
    const int previous = currentIndex();
    if (index < 0 || index >= count()) return -1;
    setCurrentIndex(index);
    return previous;
}

void CTabCtrl::SetImageList(CImageList* images) {
    images_ = images;
    if (images != nullptr && images->IsCreated()) setIconSize(images->ImageSize());
    for (int i = 0; i < count(); ++i) ApplyImage(i);
}

void CTabCtrl::SetItemSize(const QSize& size) {
    itemSize_ = size;
    updateGeometry();
}

QSize CTabCtrl::tabSizeHint(int index) const {
    if (itemSize_.isValid()) return itemSize_;
    return QTabBar::tabSizeHint(index);
}

void CTabCtrl::MoveByOperator(int index) {
    if (index < 0 || index >= count() || index == currentIndex()) return;
    if (onSelChanging && onSelChanging()) return;
    setCurrentIndex(index);
    if (onSelChange) onSelChange();
}

void CTabCtrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    MoveByOperator(tabAt(event->position().toPoint()));
}

void CTabCtrl::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Left) {
        MoveByOperator(currentIndex() - 1);
    } else if (event->key() == Qt::Key_Right) {
        MoveByOperator(currentIndex() + 1);
    } else {
        QTabBar::keyPressEvent(event);
    }
}

void CTabCtrl::wheelEvent(QWheelEvent* event) { event->ignore(); }
