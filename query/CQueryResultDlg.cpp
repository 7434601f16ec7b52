#include "CQueryResultDlg.h"

#include <vector>

#include "CDatabaseHolder.h"
#include "common_records/RecordRows.h"
#include "common_reports/ReportValues.h"
#include "ui/list_ctrl.h"

using reports::PageValues;

CQueryResultDlg::CQueryResultDlg(SHORT kind, _RecordsetPtr records, CWnd* parent)
    : CQueryResultBase(kind, std::move(records), g_DatabaseHolder, false, parent) {}

std::optional<records::ResultText> CQueryResultDlg::ListOwnKind(CListCtrl& list) {
    if (m_nKind != kResultRsvIncome) return std::nullopt;
    // The count is the recordset's, the total that of the listed amounts.
    const records::ListedRows listed = records::ListRsvIncomeRows(
        list, holder_, [this] { return m_pRecordset; }, true);
    const PageValues values(holder_.Currency());
    return records::ResultText{"“储值卡消费记录”查询结果",
                               records::Count(m_pRecordset.GetRecordCount()) + "     累计金额：" +
                                   values.Money(listed.sum)};
}
