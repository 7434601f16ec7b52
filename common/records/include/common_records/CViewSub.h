// The lower list on the right of a records frame: the machine use of the check-out clicked in
// the user-details list, or the money summary of a duty, a day or a month. Every filler of the
// upper list empties it first.
#pragma once

#include "ADODBPtr.h"
#include "com/types.h"
#include "ui/views.h"

class IRecordsFrame;
class IRecordsHolder;

class CViewSub : public CListView {
public:
    CViewSub(const IRecordsHolder& holder, IRecordsFrame& frame);

    // Report view with whole-row selection.
    void OnInitialUpdate() override;

    // Every row, then every column.
    void ClearListCtrl();
    // The machine uses of one check-out, six columns.
    void FillUseHistoryList(LONG checkOutID);
    // Twenty item/value rows summing the duties of the recordset, walked from its first record
    // to its end. Sums are exact; the values are set once all duties are added, so a fill that
    // fails leaves the items without values.
    void FillSummaryList(_RecordsetPtr duties);

private:
    const IRecordsHolder& holder_;
    IRecordsFrame& frame_;
};
