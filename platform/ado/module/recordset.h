// The Recordset object: rows read in full when the statement ran, walked by a current row.
//
// (1) The rows never change and never go back to the engine, so a recordset stays readable
//     when its command is gone, its connection closed or detached.
// (2) The position is -1 (BOF), 0 .. count-1 (a current row) or count (EOF); an empty set is
//     BOF and EOF at once.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ADODB.h"
#include "ado/result_set.h"
#include "com/object.h"
#include "com/ptr.h"

namespace ado {

class CRecordset final : public com::DualObject<CRecordset, _Recordset> {
public:
    // An open recordset over the rows (a closed one for a statement that returns none).
    static HRESULT Create(ResultSet rows, _Connection* connection, _Recordset** recordset);

    HRESULT STDMETHODCALLTYPE get_ActiveConnection(_Connection** connection) override;
    HRESULT STDMETHODCALLTYPE putref_ActiveConnection(_Connection* connection) override;
    HRESULT STDMETHODCALLTYPE get_BOF(VARIANT_BOOL* bof) override;
    HRESULT STDMETHODCALLTYPE get_EOF(VARIANT_BOOL* eof) override;
    HRESULT STDMETHODCALLTYPE get_RecordCount(LONG* count) override;
    HRESULT STDMETHODCALLTYPE get_Fields(Fields** fields) override;
    HRESULT STDMETHODCALLTYPE MoveFirst() override;
    HRESULT STDMETHODCALLTYPE MoveNext() override;
    HRESULT STDMETHODCALLTYPE MovePrevious() override;
    HRESULT STDMETHODCALLTYPE MoveLast() override;
    HRESULT STDMETHODCALLTYPE Close() override;

    // For the fields: the rows (null when closed) and the current row, if there is one.
    const ResultSet* Rows() const { return rows_.get(); }
    bool HasCurrentRow() const;
    std::size_t CurrentRow() const { return static_cast<std::size_t>(position_); }
    // The column of that name, compared without case; -1 when there is none.
    long ColumnIndex(std::u16string_view name) const;

private:
    long Count() const { return rows_ ? static_cast<long>(rows_->RowCount()) : 0; }

    std::shared_ptr<const ResultSet> rows_;
    std::vector<std::u16string> foldedNames_;  // upper-case ASCII, for lookups by name
    long position_ = 0;
    com::ComPtr<_Connection> connection_;
};

}  // namespace ado
