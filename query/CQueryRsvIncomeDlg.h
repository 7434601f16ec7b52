// The conditions of the stored-value consumption query: the cafe, the user type and the user
// number, on the frame of the other condition dialogs (the dates, the duty number, the note).
#pragma once

#include <string>

#include "common_records/QueryConditionDlgs.h"

inline constexpr UINT IDD_QUERY_RSV_INCOME = 142;

class CQueryRsvIncomeDlg : public CQueryConditionDlg {
public:
    explicit CQueryRsvIncomeDlg(const QueryDialogSource& source, CWnd* parent = nullptr);

    std::string m_strUserType;
    std::string m_strUserID;

protected:
    void FillLists() override;
    void ExchangeTexts(CDataExchange* pDX) override;
    void TakeConditions() override;
    void TakeAllValues() override;
};
