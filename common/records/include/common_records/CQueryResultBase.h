// The result of one record query: the records in a list (1000), a count line (1003) with the
// totals of the money kinds, and the kind's title as caption. The records browser and the
// local query program show the kinds they share alike; each program's own dialog adds its own
// kinds (and the records browser its report button).
//
// (1) The list is filled once, when the dialog opens, from the recordset's current record to
//     its end; the dialog holds its reference to the recordset until it is destroyed.
// (2) A hand-over of a duty still running (counted cash below 0) gets no row, and the count
//     is that of the rows shown.
// (3) A NULL text shows empty and a NULL amount as the zero amount, adding nothing; a NULL
//     identifier or date, or a recordset call that fails, raises com::ComError to the caller.
#pragma once

#include <optional>
#include <string>

#include "ADODBPtr.h"
#include "com/types.h"
#include "ui/dialog.h"

class CListCtrl;
class IRecordsHolder;

enum ResultKind : SHORT {
    kResultExchangeDuty = 1,
    kResultCashIncome = 2,
    kResultRsvIncome = 3,
    kResultSell = 4,
    kResultEvent = 5,
    kResultBadDebts = 6,
    kResultStafferUse = 7,
    kResultRsvSale = 9,
    kResultRsvConsume = 10,
    kResultConsumeByMember = 12,
};

enum QueryResultId : UINT {
    IDD_QUERY_RESULT = 134,
    IDC_RESULT_LIST = 1000,
    IDC_RESULT_REPORT = 1001,
    IDC_RESULT_COUNT = 1003,
};

namespace records {

// What a filled result shows besides its rows: the caption (empty: "查询结果" stays) and the
// count line.
struct ResultText {
    std::string title;
    std::string count;
};

// "%d条", the count line of most kinds.
std::string Count(LONG count);

// The kinds both programs show (1, 2, 5, 6, 7): the columns, a row per record (1)-(3), and
// the texts; no value for another kind, with the list untouched.
std::optional<ResultText> ListSharedResult(SHORT kind, CListCtrl& list,
                                           const IRecordsHolder& holder, const _RecordsetPtr& rows);

}  // namespace records

class CQueryResultBase : public CDialog {
public:
    ~CQueryResultBase() override;

    SHORT m_nKind;
    _RecordsetPtr m_pRecordset;

    CListCtrl& GetList() const;
    // The count line as shown.
    std::string GetCountText() const;

protected:
    CQueryResultBase(SHORT kind, _RecordsetPtr records, const IRecordsHolder& holder,
                     bool reportButton, CWnd* parent);

    // Full-row selection and flat scroll bars, then the fill.
    BOOL OnInitDialog() override;
    void FillList();
    // The program's own kinds; no value for a kind it does not know.
    virtual std::optional<records::ResultText> ListOwnKind(CListCtrl& list) = 0;

    const IRecordsHolder& holder_;
};
