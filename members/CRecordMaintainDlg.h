// The record maintenance dialog: the stored-value sales, the stored-value consumption (or its
// statistics per member) and the member history of Member.mdb queried by condition, listed
// with their totals, saved as a report page, and deleted as listed.
//
// (1) Each kind keeps the result of its last query until its next query, a deletion of the
//     kind or the end of the dialog; choosing a kind in the tree lists what it keeps and never
//     queries.
// (2) The statistics list, larger amounts first, is never deleted from: its rows are members,
//     not records.
// (3) A deletion removes exactly the records listed, by their ID; those that cannot be removed
//     are counted and said, the list is cleared all the same.
#pragma once

#include <array>
#include <string>

#include "ADODBPtr.h"
#include "com/types.h"
#include "ui/dialog.h"
#include "ui/image_list.h"

class CColorButton;
class CColorStatic;
class CListCtrl;
class CTreeCtrl;

enum RecordMaintainId : UINT {
    IDD_RECORD_MAINTAIN = 154,
    IDC_MAINTAIN_TITLE = 1000,
    IDC_MAINTAIN_QUERY = 1002,
    IDC_MAINTAIN_DELETE = 1003,
    IDC_MAINTAIN_REPORT = 1004,
    IDC_MAINTAIN_TREE = 1026,
    IDC_MAINTAIN_LIST = 1027,
    IDC_MAINTAIN_TOTALS = 1028,
};

enum RecordKind : int { kSalesKind = 0, kConsumptionKind = 1, kHistoryKind = 2 };

class CRecordMaintainDlg : public CDialog {
public:
    explicit CRecordMaintainDlg(CWnd* parent = nullptr);
    ~CRecordMaintainDlg() override;

    void OnQuery();
    void OnDelete();
    void OnReport();
    void OnSelChanged();

    int Kind() const { return m_nKind; }
    bool IsStatisticsLayout() const { return m_nKind == kConsumptionKind && m_bStatistics; }
    CListCtrl& List() const { return *list_; }
    CTreeCtrl& Tree() const { return *tree_; }

protected:
    BOOL OnInitDialog() override;

private:
    // Rebuilds the list of the kind shown from what it keeps.
    void FillList();
    void EnableDelete();

    std::array<_RecordsetPtr, 3> m_pResults;
    CY m_SaleTotal{0};
    CY m_ConsumeTotal{0};
    int m_nKind = kSalesKind;
    bool m_bStatistics = false;

    CTreeCtrl* tree_;
    CListCtrl* list_;
    CColorStatic* title_;
    CColorStatic* totals_;
    std::array<CColorButton*, 4> buttons_{};
    CImageList images_;
};
