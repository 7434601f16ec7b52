/*
 * A result set is moved in once and then only read, while position_ walks over it. The presence of
 * rows_ is what makes the recordset open: most methods test it first, and the Field and Fields
 * objects see the same state through Rows(). Create folds the column names in advance for
 * ColumnIndex, and Close drops rows, names and connection together.
 */
#include "recordset.h"

#include "ado_status.h"
#include "com/bstr.h"
#include "fields.h"

namespace ado {

namespace {

// Column names compare without case (ASCII), as the callers spell them in any case.
char16_t Folded(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

}  // namespace

HRESULT CRecordset::Create(ResultSet rows, _Connection* connection, _Recordset** recordset) {
    if (!recordset) return E_POINTER;
    *recordset = nullptr;
    return Guarded([&] {
        com::ComPtr<CRecordset> made(new CRecordset());
        // A statement without a result set leaves rows_ null, so its recordset is closed from the
        // start and holds no connection either.
        if (rows.returnsRows) {
            for (const Column& column : rows.columns) {
                std::u16string name = com::Utf16FromUtf8(column.name);
                // Folding maps a to z onto A to Z and leaves other characters alone, so "Straße"
                // becomes "STRAßE" and keeps its length.
                for (char16_t& c : name) c = Folded(c);
                made->foldedNames_.push_back(std::move(name));
            }
            // Has to follow the loop above, which still reads the columns that this move takes
            // away.
            made->rows_ = std::make_shared<const ResultSet>(std::move(rows));
            made->connection_ = connection;
        }
        *recordset = made.Detach();
        return S_OK;
    });
}

HRESULT CRecordset::get_ActiveConnection(_Connection** connection) {
    if (!connection) return E_POINTER;
    *connection = com::ComPtr<_Connection>(connection_).Detach();
    return S_OK;
}

HRESULT CRecordset::putref_ActiveConnection(_Connection* connection) {
    // Only a detach makes sense for rows already read; a closed set has nothing to attach.
    if (connection && !rows_) return ADO_E_OBJECTCLOSED;
    connection_ = connection;
    return S_OK;
}

// The test for an empty set is needed because position_ starts at 0, not -1, even when there are
// no rows.
HRESULT CRecordset::get_BOF(VARIANT_BOOL* bof) {
    if (!bof) return E_POINTER;
    if (!rows_) return ADO_E_OBJECTCLOSED;
    *bof = position_ < 0 || Count() == 0 ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT CRecordset::get_EOF(VARIANT_BOOL* eof) {
    if (!eof) return E_POINTER;
    if (!rows_) return ADO_E_OBJECTCLOSED;
    *eof = position_ >= Count() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT CRecordset::get_RecordCount(LONG* count) {
    if (!count) return E_POINTER;
    if (!rows_) return ADO_E_OBJECTCLOSED;
    *count = Count();
    return S_OK;
}

HRESULT CRecordset::get_Fields(Fields** fields) {
    if (!fields) return E_POINTER;
    *fields = nullptr;
    if (!rows_) return ADO_E_OBJECTCLOSED;
    return Guarded([&] { return CFields::Create(this, fields); });
}

HRESULT CRecordset::MoveFirst() {
    if (!rows_) return ADO_E_OBJECTCLOSED;
    if (Count() == 0) return ADO_E_NOCURRENTRECORD;
    position_ = 0;
    return S_OK;
}

// Stepping off the last row succeeds: with three rows, position 2 becomes 3, which is EOF, and
// only the next call fails. From BOF it leads to row 0.
HRESULT CRecordset::MoveNext() {
    if (!rows_) return ADO_E_OBJECTCLOSED;
    if (position_ >= Count()) return ADO_E_NOCURRENTRECORD;
    ++position_;
    return S_OK;
}

// The mirror of MoveNext: from EOF it returns to the last row, and from row 0 it succeeds and ends
// at BOF.
HRESULT CRecordset::MovePrevious() {
    if (!rows_) return ADO_E_OBJECTCLOSED;
    if (position_ < 0 || Count() == 0) return ADO_E_NOCURRENTRECORD;
    --position_;
    return S_OK;
}

HRESULT CRecordset::MoveLast() {
    if (!rows_) return ADO_E_OBJECTCLOSED;
    if (Count() == 0) return ADO_E_NOCURRENTRECORD;
    position_ = Count() - 1;
    return S_OK;
}

// A second Close fails, as the rows are already gone. Fields handed out earlier stay valid objects
// but now get null from Rows().
HRESULT CRecordset::Close() {
    if (!rows_) return ADO_E_OBJECTCLOSED;
    rows_.reset();
    foldedNames_.clear();
    connection_.Reset();
    position_ = 0;
    return S_OK;
}

// Only the searched name is folded here, as the stored names already are. With duplicate column
// names the leftmost is returned.
long CRecordset::ColumnIndex(std::u16string_view name) const {
    for (std::size_t i = 0; i < foldedNames_.size(); ++i) {
        const std::u16string& column = foldedNames_[i];
        if (column.size() != name.size()) continue;
        std::size_t k = 0;
        while (k < name.size() && Folded(name[k]) == column[k]) ++k;
        if (k == name.size()) return static_cast<long>(i);
    }
    return -1;
}

// The upper bound also covers an empty set, where position 0 is not below a count of 0.
bool CRecordset::HasCurrentRow() const { return rows_ && position_ >= 0 && position_ < Count(); }

}  // namespace ado
