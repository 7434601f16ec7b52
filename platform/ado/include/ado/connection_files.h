// The whole file behind a connection of this module: a copy of it while it is open, and its
// replacement (a restore) with the connection closed meanwhile. Not in the type library: only
// connections of this module answer it. The rules are those of ado/database_files.h.
#pragma once

#include <string>
#include <vector>

#include "ADODB.h"
#include "com/bstr.h"
#include "com/ptr.h"
#include "com/unknown.h"

namespace ado {

inline constexpr IID IID_IConnectionFiles{
    0x6E2B1C47, 0x93A0, 0x4D5E, {0xB8, 0x3F, 0x21, 0x7C, 0x5A, 0x90, 0xD4, 0x6B}};

struct IConnectionFiles : IUnknown {
    // Copies the open database, what its log holds included, to Target (a path in either
    // form). STG_E_SHAREVIOLATION when another program has Target open.
    virtual HRESULT STDMETHODCALLTYPE CopyTo(BSTR Target) = 0;
    // Closes the connection and keeps its file and password for ReplaceAndReopen.
    virtual HRESULT STDMETHODCALLTYPE CloseForReplacement() = 0;
    // Replaces the file by a copy of Candidate, which must open with the connection's password
    // and hold every table of ExpectedTables (names separated by ';'); an empty Candidate
    // replaces nothing (the operator cancelled). The result is the replacement's:
    // STG_E_SHAREVIOLATION while another program has the file open, DB_E_NOTABLE for a
    // database of another kind, DB_SEC_E_AUTH_FAILED for another password, STG_E_INVALIDHEADER
    // for no database at all; the file is then as it was. Whatever it is, the connection is
    // opened again on the file as it then stands, and *Reopened says how that went.
    virtual HRESULT STDMETHODCALLTYPE ReplaceAndReopen(BSTR Candidate, BSTR ExpectedTables,
                                                       HRESULT* Reopened) = 0;
};

// A replacement in the order a restore runs: the connection closed at construction, the
// operator asked meanwhile, then Replace; a replacement never made (cancelled, or an error
// thrown on the way) reopens the connection on the unchanged file at the end of the scope.
class ConnectionReplacement {
public:
    explicit ConnectionReplacement(_Connection* connection) {
        if (connection != nullptr) com::ComPtr<IUnknown>(connection).As(files_);
        closed_ = files_ && SUCCEEDED(files_->CloseForReplacement());
    }
    ~ConnectionReplacement() {
        if (closed_) Replace({}, {});
    }
    ConnectionReplacement(const ConnectionReplacement&) = delete;
    ConnectionReplacement& operator=(const ConnectionReplacement&) = delete;

    // False for a connection that was not open, or not one of this module.
    bool Closed() const { return closed_; }
    // An empty candidate only reopens. The replacement's status; Reopened() the reopening's.
    HRESULT Replace(const std::string& candidate, const std::vector<std::string>& tables) {
        if (!closed_) return E_UNEXPECTED;
        closed_ = false;
        std::string names;
        for (const std::string& table : tables) names += (names.empty() ? "" : ";") + table;
        return files_->ReplaceAndReopen(com::Bstr(candidate), com::Bstr(names), &reopened_);
    }
    HRESULT Reopened() const { return reopened_; }

private:
    com::ComPtr<IConnectionFiles> files_;
    bool closed_ = false;
    HRESULT reopened_ = E_UNEXPECTED;
};

}  // namespace ado

template <>
struct com::InterfaceTraits<ado::IConnectionFiles> {
    static constexpr const IID& iid = ado::IID_IConnectionFiles;
};
