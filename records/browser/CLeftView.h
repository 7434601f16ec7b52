// The archive tree: every closed duty of the archive under its cafe, month and day, and under
// each duty one node per record kind. A node's image is its kind, which the frame's commands,
// its context menu and the selection read: 0 to 8 the record kinds, 9 a duty, 10 a day, 11 a
// month, 12 a cafe. Nodes are appended in the order the duties come, never sorted; texts
// compare byte for byte.
#pragma once

#include <ctime>
#include <string>

#include "com/types.h"
#include "ui/image_list.h"
#include "ui/tree_ctrl.h"
#include "ui/views.h"

class CMainFrame;

// Posted to the tree at its first update and sent by the import: (re)fills it from the archive.
inline constexpr UINT WM_FILLTREE = 102;

enum NodeImage : int {
    kDutyImage = 9,
    kDayImage = 10,
    kMonthImage = 11,
    kPubImage = 12,
};
inline constexpr int kNodeImageCount = 13;

// The item data of the record-kind nodes.
enum RecordKind : int {
    kCashIncomeKind = 0,
    kRsvIncomeKind = 1,
    kSellKind = 2,
    kEventKind = 3,
    kBadDebtsKind = 4,
    kStafferUseKind = 5,
    kUserInfoKind = 6,
    kNormalUserIncomeKind = 8,
    kMemberCashIncomeKind = 9,
    kMemberRsvAdvIncomeKind = 10,
    kOtherIncomeKind = 11,
    kTimeCardSaleIncomeKind = 12,
    kGoodsSaleIncomeKind = 13,
    kMemberCashWithdrawalKind = 15,
};

// The date (local time) of a month's or a day's key.
DATE KeyDate(std::time_t key);

// The images of the tree and of the frame's bands, drawn: index 0 to 8 a record list, 9 a duty,
// 10 and 11 a calendar, 12 a cafe.
QIcon NodeIcon(int image);

class CLeftView : public CTreeView {
public:
    CLeftView();

    // The image list and the styles; posts WM_FILLTREE to itself.
    void OnInitialUpdate() override;
    LRESULT OnFillTree();
    // Ignored while the tree fills and for no node.
    void OnSelChanged(HTREEITEM item);

    void AddDuty(const std::string& dutyName, LONG dutyID, DATE dutyDate,
                 const std::string& pubTitle);
    HTREEITEM FindPubItem(const std::string& title) const;
    HTREEITEM FindChildByData(DWORD_PTR value, HTREEITEM parent) const;
    // Every cafe, month and day node; duties stay collapsed.
    void ExpandAll();
    // The cafe of a month, day or duty node; empty for the others.
    std::string GetPubTitle(HTREEITEM item, int image) const;

    struct RecordKindPath {
        std::string pubTitle;
        LONG dutyID = 0;
        std::time_t dayKey = 0;
        std::string dutyName;
    };
    // What the commands on a cafe, month, day or duty node act on: the name the file dialogs
    // and questions show, the cafe, and the duty or the range of duty dates (0 for none).
    struct NodeScope {
        int image = 0;
        std::string name;
        std::string pubTitle;
        DATE begin = 0;
        DATE end = 0;
        LONG dutyID = 0;
    };
    // False for no node or a record-kind node.
    bool GetNodeScope(HTREEITEM item, NodeScope& scope) const;

    // The duty a record-kind node belongs to (an income type sits one level deeper).
    RecordKindPath GetRecordKindPath(HTREEITEM item, bool incomeType) const;

    // 1 from construction until the fill ends, and again while the import rebuilds the tree.
    LONG m_bFilling = 1;

private:
    CMainFrame* Frame() const;
    HTREEITEM Append(const std::string& text, int image, DWORD_PTR data, HTREEITEM parent);
    void SelectRecordKind(HTREEITEM item);
    void SelectRange(HTREEITEM item, int image);

    CImageList images_;
};
