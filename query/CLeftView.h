// Findarr's tree of the cafe's closed duties: months, their days, their duties and under each
// duty the kinds of record it holds. A node's image tells its level and its item data its key
// (month and day: the local time_t of their first second; duty: its DutyID; record kind: its
// kind number); choosing a node by mouse or keyboard fills the lists on the right.
#pragma once

#include <ctime>
#include <string>

#include "ADODBPtr.h"
#include "com/types.h"
#include "ui/image_list.h"
#include "ui/tree_ctrl.h"
#include "ui/views.h"

class CMainFrame;

// Posted to the tree by its first update: filled once the window is on the screen.
inline constexpr UINT WM_FILLTREE = 102;

// Images of the nodes; the record kinds use 0 to 7.
inline constexpr int kCashIncomeImage = 0;
inline constexpr int kIncomeTypeImage = 1;
inline constexpr int kDutyImage = 9;
inline constexpr int kDayImage = 10;
inline constexpr int kMonthImage = 11;

// A record kind under a duty.
struct RecordKindNode {
    const char* text;
    int image;
    int kind;             // the node's item data
    bool underIncome;     // a child of "现金收入记录"
    const char* caption;  // "%s %s ..." with the day text and the duty name
    int bannerImage;
    SHORT listKind;
};

// In the order they stand under every duty.
extern const RecordKindNode kRecordKindNodes[14];
const RecordKindNode* FindRecordKindNode(int kind);

class CLeftView : public CTreeView {
public:
    CLeftView();

    void OnInitialUpdate() override;
    // Every closed duty of the Business database, in the table's order; the open duty is left
    // out. A COM error stops the filling where it is.
    LRESULT OnFillTree();
    // Only a change by the mouse or the keyboard fills the lists.
    void OnSelChanged(HTREEITEM item, UINT action);

    void AddDuty(const std::string& name, LONG dutyID, DATE dutyDate);
    HTREEITEM AddDutyNodes(HTREEITEM day, const std::string& name, LONG dutyID);
    HTREEITEM FindRootItem(DWORD_PTR key) const;
    HTREEITEM FindChildItem(DWORD_PTR key, HTREEITEM parent) const;
    void ExpandDates();
    // The duty of a record-kind node (its parent, or its grandparent for an income type): its
    // DutyID, its name and the day key of its day; false for a node without one.
    bool GetLeafDuty(HTREEITEM item, bool incomeType, LONG& dutyID, std::string& name,
                     std::time_t& dayKey) const;

private:
    CMainFrame* Frame() const;
    void ShowSummary(HTREEITEM item, bool month);
    void ShowDuty(HTREEITEM item);
    void ShowRecordKind(HTREEITEM item);

    CImageList images_;
};

// A local time_t as a date, and formatted.
DATE LocalKeyDate(std::time_t key);
std::string FormatKey(std::time_t key, const char* format);
