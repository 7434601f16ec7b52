// A report-style list: columns, rows with texts in each column and one item-data value.
//
// Rows are addressed by their index in list order, as the programs count them. Sorting is
// stable and moves rows with their data, texts, images and selection.
//
// Views: the report (columns) or the icon, small-icon and list views of the same rows, which
// show column 0 with the row's image; the rows, their selection and their check boxes are one.
//
// Images: a row names its image by index; the small image list gives the picture of the report
// view, the normal list that of the icon view. Header items show images of the header's own
// image list when their format asks for one.
#pragma once

#include <QHeaderView>
#include <QPixmap>
#include <QTreeWidget>

#include <functional>
#include <string>
#include <vector>

#include "ui/win_types.h"

class CImageList;
class CListCtrl;
class QKeyEvent;
class QListView;
class QPainter;

inline constexpr int LVCFMT_LEFT = 0x0000;
inline constexpr int LVCFMT_RIGHT = 0x0001;
inline constexpr int LVCFMT_CENTER = 0x0002;
inline constexpr UINT LVNI_ALL = 0x0000;
inline constexpr UINT LVNI_SELECTED = 0x0002;
inline constexpr UINT LVIS_SELECTED = 0x0002;
inline constexpr UINT LVFI_PARAM = 0x0001;
inline constexpr UINT LVFI_STRING = 0x0002;
inline constexpr DWORD LVS_EX_GRIDLINES = 0x0001;
inline constexpr DWORD LVS_EX_CHECKBOXES = 0x0004;
inline constexpr DWORD LVS_EX_TRACKSELECT = 0x0008;
inline constexpr DWORD LVS_EX_HEADERDRAGDROP = 0x0010;
inline constexpr DWORD LVS_EX_ONECLICKACTIVATE = 0x0040;
inline constexpr DWORD LVS_EX_FLATSB = 0x0100;
inline constexpr DWORD LVS_EX_INFOTIP = 0x0400;
inline constexpr DWORD LVS_EX_FULLROWSELECT = 0x0020;
inline constexpr DWORD LV_VIEW_ICON = 0x0000;
inline constexpr DWORD LV_VIEW_DETAILS = 0x0001;
inline constexpr DWORD LV_VIEW_SMALLICON = 0x0002;
inline constexpr DWORD LV_VIEW_LIST = 0x0003;
inline constexpr DWORD LVS_ICON = 0x0000;
inline constexpr DWORD LVS_REPORT = 0x0001;
inline constexpr DWORD LVS_SMALLICON = 0x0002;
inline constexpr DWORD LVS_LIST = 0x0003;
inline constexpr DWORD LVS_TYPEMASK = 0x0003;
inline constexpr DWORD LVS_SINGLESEL = 0x0004;
inline constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
inline constexpr DWORD LVS_NOCOLUMNHEADER = 0x4000;
inline constexpr DWORD LVS_NOSORTHEADER = 0x8000;
inline constexpr DWORD LVS_ALIGNTOP = 0x0000;
inline constexpr DWORD LVS_ALIGNLEFT = 0x0800;

inline constexpr UINT LVBKIF_SOURCE_NONE = 0x0000;
inline constexpr UINT LVBKIF_SOURCE_URL = 0x0002;
inline constexpr UINT LVBKIF_STYLE_NORMAL = 0x0000;
inline constexpr UINT LVBKIF_STYLE_TILE = 0x0010;

// A background picture: LVBKIF_SOURCE_URL with a file path, LVBKIF_SOURCE_NONE for none.
struct LVBKIMAGE {
    UINT ulFlags = LVBKIF_SOURCE_NONE;
    std::string pszImage;  // UTF-8 path of a picture file (JPEG, BMP, PNG, GIF)
    int xOffsetPercent = 0;
    int yOffsetPercent = 0;
};

inline constexpr UINT LVIF_TEXT = 0x0001;
inline constexpr UINT LVIF_IMAGE = 0x0002;
inline constexpr UINT LVIF_PARAM = 0x0004;
inline constexpr UINT LVIF_STATE = 0x0008;

struct LVITEM {
    UINT mask = 0;
    int iItem = 0;
    int iSubItem = 0;
    UINT state = 0;
    UINT stateMask = 0;
    std::string pszText;  // UTF-8
    int iImage = -1;
    LPARAM lParam = 0;
};

inline constexpr UINT HDI_WIDTH = 0x0001;
inline constexpr UINT HDI_TEXT = 0x0002;
inline constexpr UINT HDI_FORMAT = 0x0004;
inline constexpr UINT HDI_IMAGE = 0x0020;
inline constexpr int HDF_LEFT = 0x0000;
inline constexpr int HDF_RIGHT = 0x0001;
inline constexpr int HDF_CENTER = 0x0002;
inline constexpr int HDF_IMAGE = 0x0800;
inline constexpr int HDF_BITMAP_ON_RIGHT = 0x1000;
inline constexpr int HDF_STRING = 0x4000;

struct HDITEM {
    UINT mask = 0;
    int cxy = 0;
    std::string pszText;  // UTF-8
    int fmt = HDF_STRING;
    int iImage = -1;
};

// The heading row of a report list.
class CHeaderCtrl : public QHeaderView {
public:
    explicit CHeaderCtrl(CListCtrl* list);

    CImageList* SetImageList(CImageList* images);
    CImageList* GetImageList() const { return images_; }
    int GetItemCount() const;
    BOOL GetItem(int index, HDITEM* item) const;
    BOOL SetItem(int index, const HDITEM* item);
    // Shows each item's image again, after the image list changed.
    void RefreshImages();

private:
    CListCtrl* list_;
    CImageList* images_ = nullptr;
};

struct LVFINDINFO {
    UINT flags = LVFI_STRING;
    std::string psz;  // UTF-8
    LPARAM lParam = 0;
};

// Compares the item data of two rows; negative when the first goes before the second.
using PFNLVCOMPARE = int (*)(LPARAM first, LPARAM second, LPARAM sortData);

class CListCtrl : public QTreeWidget {
public:
    explicit CListCtrl(QWidget* parent = nullptr);

    int InsertColumn(int column, const std::string& heading, int format = LVCFMT_LEFT,
                     int width = -1);
    BOOL DeleteColumn(int column);
    // The columns the program inserted (the views without columns show column 0 all the same).
    int GetColumnCount() const { return columns_; }
    // The view (LV_VIEW_*); the report view by default. The previous view.
    DWORD SetView(DWORD view);
    DWORD GetView() const { return view_; }
    // LVS_TYPEMASK styles pick the view; LVS_ALIGNLEFT lines icons up in columns from the left;
    // LVS_SINGLESEL allows one selected row; LVS_NOCOLUMNHEADER hides the headings and
    // LVS_NOSORTHEADER makes them unclickable.
    void ModifyStyle(DWORD remove, DWORD add);
    DWORD GetStyle() const { return style_; }
    void SetExtendedStyle(DWORD styles);
    DWORD GetExtendedStyle() const { return extendedStyle_; }
    void SetSingleSelection(bool single);

    int GetItemCount() const { return topLevelItemCount(); }
    // The index the row got; at or past the end appends.
    int InsertItem(int index, const std::string& text);
    int InsertItem(int index, const std::string& text, int image);
    // A row with the texts of its first columns, item data and image at once, as InsertItem and
    // SetItemText, SetItemData and SetItem would give it; a list of many rows is filled without
    // a change notification per cell.
    int InsertItem(int index, const std::vector<std::string>& texts, DWORD_PTR data = 0,
                   int image = 0);
    int InsertItem(const LVITEM* item);
    BOOL SetItem(const LVITEM* item);
    BOOL SetItem(int index, int column, UINT mask, const std::string& text, int image, UINT state,
                 UINT stateMask, LPARAM data);
    BOOL GetItem(LVITEM* item) const;

    // LVSIL_SMALL, LVSIL_NORMAL or LVSIL_STATE; the list it replaces.
    CImageList* SetImageList(CImageList* images, int which);
    CImageList* GetImageList(int which) const;
    CHeaderCtrl* GetHeaderCtrl() const { return header_; }

    // Colours: the list's background, its texts, and the cells behind the texts (CLR_NONE:
    // none, the background or its picture shows through).
    BOOL SetBkColor(COLORREF colour);
    COLORREF GetBkColor() const { return bkColour_; }
    BOOL SetTextColor(COLORREF colour);
    COLORREF GetTextColor() const { return textColour_; }
    BOOL SetTextBkColor(COLORREF colour);
    COLORREF GetTextBkColor() const { return textBkColour_; }
    // A picture behind the rows, from a file: at its offsets (percent of the room left
    // beside it) or tiled. LVBKIF_SOURCE_NONE removes it; the columns and rows stay. FALSE
    // when the file cannot be read as a picture: the list keeps what it showed.
    BOOL SetBkImage(const LVBKIMAGE* image);
    BOOL SetBkImage(const std::string& path, BOOL tile = FALSE, int xOffsetPercent = 0,
                    int yOffsetPercent = 0);
    BOOL GetBkImage(LVBKIMAGE* image) const;

    // Paints the background colour and picture over area of the widget that shows the rows.
    void PaintBackground(QPainter& painter, const QRect& area) const;
    BOOL DeleteItem(int index);
    BOOL DeleteAllItems();
    BOOL SetItemText(int index, int column, const std::string& text);
    std::string GetItemText(int index, int column) const;
    BOOL SetItemData(int index, DWORD_PTR data);
    DWORD_PTR GetItemData(int index) const;
    BOOL SetCheck(int index, BOOL checked = TRUE);
    BOOL GetCheck(int index) const;

    // The next row after start (-1: from the top) with the flags; -1 when none.
    int GetNextItem(int start, UINT flags) const;
    int GetSelectedCount() const;
    BOOL SetItemState(int index, UINT state, UINT mask);
    UINT GetItemState(int index, UINT mask) const;
    BOOL EnsureVisible(int index, BOOL partialOk = FALSE);
    // LVFI_STRING: the first row after start whose column-0 text equals the text as a whole,
    // ignoring letter case. LVFI_PARAM: the first row with the item data.
    int FindItem(const LVFINDINFO* find, int start = -1) const;
    // A stable sort by the item data; rows already in that order are not touched (nor
    // repainted).
    BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR sortData);
    // Moves one changed row alone to where SortItems would put it, the other rows being in that
    // order already: after every row that sorts before it and, among rows that sort neither
    // before nor after it, where it stood. The row's new index.
    int KeepItemSorted(int index, PFNLVCOMPARE compare, DWORD_PTR sortData);
    // Moves a row with its data, texts, image and selection.
    BOOL MoveItem(int from, int to);

    // The row under the pointer in a view with LVS_EX_TRACKSELECT, -1 for none.
    int GetHotItem() const { return hotItem_; }

    // Notifications: a click on a column heading, a click and a double click on a row (a click
    // on empty room notifies nothing), a check box ticked or cleared (by the operator or the
    // program, as on the platform), a key pressed in the list (LVN_KEYDOWN, its virtual-key
    // code, before the list handles it).
    std::function<void(int column)> onColumnClick;
    std::function<void(int index)> onClick;
    std::function<void(int index)> onDoubleClick;
    std::function<void(int index)> onCheckChanged;
    std::function<void(UINT virtualKey)> onKeyDown;
    // Each character typed into the list (WM_CHAR; Return is 13), before the list handles the
    // key as usual.
    std::function<void(UINT ch)> onChar;

    // For the views: hands a key to onKeyDown and its characters to onChar.
    void CharsTyped(const QKeyEvent* event);

    // The widget that shows the rows in the views other than the report; null before one was
    // chosen.
    QListView* IconView() const { return iconView_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTreeWidgetItem* Row(int index) const;
    void ApplyImage(QTreeWidgetItem* item) const;
    void Redraw();

    DWORD extendedStyle_ = 0;
    CHeaderCtrl* header_;
    CImageList* smallImages_ = nullptr;
    CImageList* normalImages_ = nullptr;
    CImageList* stateImages_ = nullptr;
    COLORREF bkColour_;
    COLORREF textColour_;
    COLORREF textBkColour_;
    LVBKIMAGE bkImage_;
    QPixmap bkPicture_;
    int columns_ = 0;
    DWORD view_ = LV_VIEW_DETAILS;
    DWORD style_ = LVS_REPORT;
    QListView* iconView_ = nullptr;
    int hotItem_ = -1;
};
