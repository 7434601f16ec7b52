// A tree of items with texts, icons by index and one item-data value each.
//
// Items are inserted where the program says and never sorted. The selection-change
// notification fires only when the selection really changes, and not while the tree is being
// emptied.
#pragma once

#include <QIcon>
#include <QTreeWidget>

#include <functional>
#include <string>
#include <vector>

#include "ui/win_types.h"

class CImageList;

using HTREEITEM = QTreeWidgetItem*;
inline HTREEITEM const TVI_ROOT = nullptr;
inline HTREEITEM const TVI_LAST = reinterpret_cast<HTREEITEM>(static_cast<std::uintptr_t>(-2));
inline constexpr UINT TVE_COLLAPSE = 0x0001;
inline constexpr UINT TVE_EXPAND = 0x0002;

class CTreeCtrl : public QTreeWidget {
public:
    explicit CTreeCtrl(QWidget* parent = nullptr);

    // The icons items name by index; items already there show theirs at once.
    void SetImageList(std::vector<QIcon> images);
    // The same from an image list (TVSIL_NORMAL), at the list's size; the list it replaces.
    CImageList* SetImageList(CImageList* images, int which);
    HTREEITEM InsertItem(const std::string& text, int image, int selectedImage,
                         HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
    HTREEITEM InsertItem(const std::string& text, HTREEITEM parent = TVI_ROOT,
                         HTREEITEM after = TVI_LAST);
    BOOL DeleteItem(HTREEITEM item);
    BOOL DeleteAllItems();
    BOOL SetItemData(HTREEITEM item, DWORD_PTR data);
    DWORD_PTR GetItemData(HTREEITEM item) const;
    BOOL SetItemText(HTREEITEM item, const std::string& text);
    std::string GetItemText(HTREEITEM item) const;
    BOOL SetItemImage(HTREEITEM item, int image, int selectedImage);
    int GetItemImage(HTREEITEM item) const;

    HTREEITEM GetRootItem() const;
    HTREEITEM GetChildItem(HTREEITEM item) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
    HTREEITEM GetParentItem(HTREEITEM item) const;
    HTREEITEM GetSelectedItem() const;
    BOOL SelectItem(HTREEITEM item);
    BOOL Expand(HTREEITEM item, UINT code);
    UINT GetCount() const;

    // The selection changed from old to new (either may be null).
    std::function<void(HTREEITEM oldItem, HTREEITEM newItem)> onSelChanged;

private:
    void RefreshImages(QTreeWidgetItem* item);

    std::vector<QIcon> images_;
    CImageList* imageList_ = nullptr;
    bool emptying_ = false;
};
