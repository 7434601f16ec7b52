// Findarr's result of a condition query: the kinds it shares with the records browser, and the
// stored-value consumption of its own Business database (kind 3). It offers no report.
#pragma once

#include "common_records/CQueryResultBase.h"

class CQueryResultDlg : public CQueryResultBase {
public:
    CQueryResultDlg(SHORT kind, _RecordsetPtr records, CWnd* parent = nullptr);

protected:
    std::optional<records::ResultText> ListOwnKind(CListCtrl& list) override;
};
