#include "ui/tree_ctrl.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeWidgetItemIterator>

#include "ui/image_list.h"
#include "ui/qt_text.h"
#include "ui/wnd.h"

namespace {

constexpr int kDataRole = Qt::UserRole + 1;
constexpr int kImageRole = Qt::UserRole + 2;

}  // namespace

CTreeCtrl::CTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem* previous) {
                if (!emptying_ && onSelChanged && current != previous) {
                    onSelChanged(previous, current, action_);
                }
            });
}

void CTreeCtrl::SetImageList(std::vector<QIcon> images) {
    images_ = std::move(images);
    for (int i = 0; i < topLevelItemCount(); ++i) RefreshImages(topLevelItem(i));
}

CImageList* CTreeCtrl::SetImageList(CImageList* images, int) {
    CImageList* previous = imageList_;
    imageList_ = images;
    std::vector<QIcon> icons;
    if (images != nullptr) {
        for (int i = 0; i < images->GetImageCount(); ++i) icons.push_back(images->ExtractIcon(i));
        if (images->IsCreated()) setIconSize(images->ImageSize());
    }
    SetImageList(std::move(icons));
    return previous;
}

void CTreeCtrl::RefreshImages(QTreeWidgetItem* item) {
    const QVariant image = item->data(0, kImageRole);
    if (image.isValid()) SetItemImage(item, image.toInt(), image.toInt());
    for (int i = 0; i < item->childCount(); ++i) RefreshImages(item->child(i));
}

HTREEITEM CTreeCtrl::InsertItem(const std::string& text, HTREEITEM parent, HTREEITEM after) {
    return InsertItem(text, -1, -1, parent, after);
}

HTREEITEM CTreeCtrl::InsertItem(const std::string& text, int image, int selectedImage,
                                HTREEITEM parent, HTREEITEM after) {
    auto* item = new QTreeWidgetItem;
    item->setText(0, ui::ToQString(text));
    item->setData(0, kDataRole, QVariant::fromValue<qulonglong>(0));
    if (parent == TVI_ROOT) {
        const int index = after == TVI_LAST || after == nullptr ? topLevelItemCount()
                                                                : indexOfTopLevelItem(after) + 1;
        insertTopLevelItem(index, item);
    } else {
        const int index = after == TVI_LAST || after == nullptr ? parent->childCount()
                                                                : parent->indexOfChild(after) + 1;
        parent->insertChild(index, item);
    }
    SetItemImage(item, image, selectedImage);
    return item;
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM item) {
    if (item == nullptr) return FALSE;
    delete item;
    return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems() {
    emptying_ = true;
    clear();
    emptying_ = false;
    return TRUE;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data) {
    if (item == nullptr) return FALSE;
    item->setData(0, kDataRole, QVariant::fromValue<qulonglong>(data));
    return TRUE;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const {
    return item != nullptr ? static_cast<DWORD_PTR>(item->data(0, kDataRole).toULongLong()) : 0;
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, const std::string& text) {
    if (item == nullptr) return FALSE;
    item->setText(0, ui::ToQString(text));
    return TRUE;
}

std::string CTreeCtrl::GetItemText(HTREEITEM item) const {
    return item != nullptr ? ui::ToUtf8(item->text(0)) : std::string();
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM item, int image, int) {
    if (item == nullptr) return FALSE;
    item->setData(0, kImageRole, image);
    item->setIcon(
        0, image >= 0 && image < static_cast<int>(images_.size()) ? images_[image] : QIcon());
    return TRUE;
}

int CTreeCtrl::GetItemImage(HTREEITEM item) const {
    return item != nullptr ? item->data(0, kImageRole).toInt() : -1;
}

HTREEITEM CTreeCtrl::GetRootItem() const {
    return topLevelItemCount() > 0 ? topLevelItem(0) : nullptr;
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM item) const {
    if (item == nullptr) return GetRootItem();
    return item->childCount() > 0 ? item->child(0) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM item) const {
    if (item == nullptr) return nullptr;
    if (QTreeWidgetItem* parent = item->parent()) {
        const int next = parent->indexOfChild(item) + 1;
        return next < parent->childCount() ? parent->child(next) : nullptr;
    }
    const int next = indexOfTopLevelItem(item) + 1;
    return next < topLevelItemCount() ? topLevelItem(next) : nullptr;
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM item) const {
    return item != nullptr ? item->parent() : nullptr;
}

HTREEITEM CTreeCtrl::GetSelectedItem() const { return currentItem(); }

BOOL CTreeCtrl::SelectItem(HTREEITEM item) {
    setCurrentItem(item);
    return TRUE;
}

BOOL CTreeCtrl::Expand(HTREEITEM item, UINT code) {
    if (item == nullptr) return FALSE;
    item->setExpanded(code == TVE_EXPAND);
    return TRUE;
}

HTREEITEM CTreeCtrl::HitTest(const QPoint& point, UINT* flags) const {
    QTreeWidgetItem* item = itemAt(point);
    if (flags != nullptr) {
        if (item == nullptr) {
            *flags = TVHT_NOWHERE;
        } else {
            const QRect rect = visualItemRect(item);
            const int iconWidth = item->icon(0).isNull() ? 0 : iconSize().width() + 4;
            const int textWidth = fontMetrics().horizontalAdvance(item->text(0)) + 6;
            if (point.x() < rect.left()) {
                *flags = TVHT_ONITEMINDENT;
            } else if (point.x() < rect.left() + iconWidth) {
                *flags = TVHT_ONITEMICON;
            } else if (point.x() < rect.left() + iconWidth + textWidth) {
                *flags = TVHT_ONITEMLABEL;
            } else {
                *flags = TVHT_ONITEMRIGHT;
            }
        }
    }
    return item;
}

HTREEITEM CTreeCtrl::SelectHitItem(const QPoint& screenPoint) {
    UINT flags = 0;
    HTREEITEM item = HitTest(viewport()->mapFromGlobal(screenPoint), &flags);
    if (item == nullptr || !(flags & TVHT_ONITEM)) return nullptr;
    SelectItem(item);
    return item;
}

void CTreeCtrl::mousePressEvent(QMouseEvent* event) {
    // (2) The right button selects nothing; (1) a left click on no item keeps the selection.
    if (event->button() != Qt::LeftButton || itemAt(event->position().toPoint()) == nullptr) {
        event->accept();
        return;
    }
    action_ = TVC_BYMOUSE;
    QTreeWidget::mousePressEvent(event);
    action_ = TVC_UNKNOWN;
}

void CTreeCtrl::keyPressEvent(QKeyEvent* event) {
    action_ = TVC_BYKEYBOARD;
    QTreeWidget::keyPressEvent(event);
    action_ = TVC_UNKNOWN;
}

void CTreeCtrl::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    if (CWnd* window = CWnd::FromWidget(this)) window->OnContextMenu(window, event->globalPos());
}

UINT CTreeCtrl::GetCount() const {
    UINT count = 0;
    for (QTreeWidgetItemIterator it(const_cast<CTreeCtrl*>(this)); *it; ++it) ++count;
    return count;
}
