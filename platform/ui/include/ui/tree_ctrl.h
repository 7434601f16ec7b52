// A tree of items with texts, icons by index and one item-data value each.
//
// Items are inserted where the program says and never sorted.
// (1) The selection-change notification fires only when the selection really changes (never
//     for the item already selected), never while the tree is being emptied, and says what
//     changed it: the mouse, the keyboard, or the program (SelectItem, a deleted item).
// (2) A right click changes no selection: the tree hit-tests and hands it to its window's
//     OnContextMenu (which passes it up to the frame unless a window takes it);
//     SelectHitItem selects the item under a point of the screen as the program would.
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
// What changed the selection (1).
inline constexpr UINT TVC_UNKNOWN = 0x0000;
inline constexpr UINT TVC_BYMOUSE = 0x0001;
inline constexpr UINT TVC_BYKEYBOARD = 0x0002;
// Where a point lies (HitTest).
inline constexpr UINT TVHT_NOWHERE = 0x0001;
inline constexpr UINT TVHT_ONITEMICON = 0x0002;
inline constexpr UINT TVHT_ONITEMLABEL = 0x0004;
inline constexpr UINT TVHT_ONITEMINDENT = 0x0008;
inline constexpr UINT TVHT_ONITEMBUTTON = 0x0010;
inline constexpr UINT TVHT_ONITEMRIGHT = 0x0020;
inline constexpr UINT TVHT_ONITEM = TVHT_ONITEMICON | TVHT_ONITEMLABEL;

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
    // The item at a point of the tree's client area (its viewport), null for none; flags get
    // the TVHT_ code of the place.
    HTREEITEM HitTest(const QPoint& point, UINT* flags = nullptr) const;
    // (2) Selects the item under a point of the screen as the program does (TVC_UNKNOWN);
    // null, and nothing selected, where no item lies.
    HTREEITEM SelectHitItem(const QPoint& screenPoint);

    // (1) The selection changed from old to new (either may be null), by action (TVC_*).
    std::function<void(HTREEITEM oldItem, HTREEITEM newItem, UINT action)> onSelChanged;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void RefreshImages(QTreeWidgetItem* item);
    UINT action_ = TVC_UNKNOWN;

    std::vector<QIcon> images_;
    CImageList* imageList_ = nullptr;
    bool emptying_ = false;
};
