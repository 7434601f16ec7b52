// A report-style list: columns, rows with texts in each column and one item-data value.
//
// Rows are addressed by their index in list order, as the programs count them. Sorting is
// stable and moves rows with their data, texts and selection.
#pragma once

#include <QTreeWidget>

#include <functional>
#include <string>

#include "ui/win_types.h"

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
inline constexpr DWORD LVS_EX_FULLROWSELECT = 0x0020;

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
    int GetColumnCount() const { return columnCount(); }
    void SetExtendedStyle(DWORD styles);
    DWORD GetExtendedStyle() const { return extendedStyle_; }
    void SetSingleSelection(bool single);

    int GetItemCount() const { return topLevelItemCount(); }
    // The index the row got; at or past the end appends.
    int InsertItem(int index, const std::string& text);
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
    BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR sortData);

    // Notifications: a click on a column heading, a double click on a row (-1 off the rows).
    std::function<void(int column)> onColumnClick;
    std::function<void(int index)> onDoubleClick;

private:
    QTreeWidgetItem* Row(int index) const;
    DWORD extendedStyle_ = 0;
};
