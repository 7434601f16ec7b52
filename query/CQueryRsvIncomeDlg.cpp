#include "CQueryRsvIncomeDlg.h"

#include "ui/combo_box.h"
#include "ui/data_exchange.h"

CQueryRsvIncomeDlg::CQueryRsvIncomeDlg(const QueryDialogSource& source, CWnd* parent)
    : CQueryConditionDlg({IDD_QUERY_RSV_INCOME, IDD_QUERY_RSV_INCOME, "按条件查询“储值卡消费记录”"},
                         source, parent) {
    AddCombo("用户类型：", IDC_QUERY_USER_TYPE, CBS_DROPDOWN);
    AddEdit("用户编号：", IDC_QUERY_USER_ID, 9, false);
}

void CQueryRsvIncomeDlg::FillLists() {
    FillNames(IDC_QUERY_USER_TYPE, ReadUserTypeNames(Source().cfgPath));
}

void CQueryRsvIncomeDlg::ExchangeTexts(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_QUERY_USER_ID, m_strUserID);
    DDV_MaxChars(pDX, m_strUserID, 9);
}

void CQueryRsvIncomeDlg::TakeConditions() { m_strUserType = ChosenText(IDC_QUERY_USER_TYPE); }

// A new dialog's user type is empty: the duty-number path leaves it so.
void CQueryRsvIncomeDlg::TakeAllValues() { m_strUserType.clear(); }
