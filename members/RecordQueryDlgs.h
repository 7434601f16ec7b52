// The conditions of the record maintenance queries: stored-value sales, stored-value
// consumption (or its statistics per member) and member history. An empty text, zero dates, a
// zero event, a zero duty number and a settlement of -1 each leave their condition out.
//
// (1) With "忽略日期条件" ticked both dates are 0; else the begin date is the "从" day at
//     00:00:00 and the end date the "到" day at 23:59:59, in all three dialogs, so a history
//     query covers whole days as the other two do.
// (2) The pub box gives the empty text while its first entry "全部" is chosen, else its text.
#pragma once

#include <string>

#include "com/types.h"
#include "ui/dialog.h"

class QGridLayout;

enum RecordQueryDlgId : UINT {
    IDD_QUERY_MEMBER_HISTORY = 160,
    IDD_QUERY_RSV_SALE = 161,
    IDD_QUERY_CARD_SALE = 162,
    IDC_RECORD_MEMBER_ID = 1001,
    IDC_RECORD_BEGIN = 1029,
    IDC_RECORD_END = 1031,
    IDC_RECORD_IGNORE_DATES = 1032,
    IDC_RECORD_EVENT = 1033,
    IDC_RECORD_DUTY_ID = 1036,
    IDC_RECORD_SETTLEMENT = 1037,
    IDC_RECORD_PUB = 1039,
    IDC_HISTORY_PUB = 1040,
    IDC_RECORD_STATISTICS = 1081,
};

// What every condition dialog asks: member, dates, duty and pub.
class CRecordQueryDlg : public CDialog {
public:
    std::string m_strMemberID;
    DATE m_BeginTm = 0;
    DATE m_EndTm = 0;
    LONG m_nDutyID = 0;
    std::string m_strPubTitle;

protected:
    CRecordQueryDlg(UINT templateId, const char* caption, UINT pubId, bool digitsOnly,
                    CWnd* parent);

    // The grid of the dialog's own conditions, below the member number.
    QGridLayout* Conditions() const { return conditions_; }
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // A list box of the entries, the first chosen.
    void FillList(UINT id, std::initializer_list<const char*> entries);

private:
    void ShowDateState();

    UINT pubId_;
    QGridLayout* conditions_;
};

// IDD 161: the income way (0 all, 1 to 4) and the settlement (-1, 0, 1).
class CQueryRsvSaleDlg : public CRecordQueryDlg {
public:
    explicit CQueryRsvSaleDlg(CWnd* parent = nullptr);
    SHORT m_nEvent = 0;
    SHORT m_nSettlement = -1;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

// IDD 162: the settlement and the statistics per member.
class CQueryCardSaleDlg : public CRecordQueryDlg {
public:
    explicit CQueryCardSaleDlg(CWnd* parent = nullptr);
    SHORT m_nSettlement = -1;
    BOOL m_bStatistics = FALSE;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

// IDD 160: the history event (0 all, 1 to 5).
class CQueryMemberHistoryDlg : public CRecordQueryDlg {
public:
    explicit CQueryMemberHistoryDlg(CWnd* parent = nullptr);
    SHORT m_nEvent = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
