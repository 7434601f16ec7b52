// What the member and time-package accounts take from the Member database when they open, and
// how every account files a registration in the Control database.
#pragma once

#include "users/Settlement.h"

struct Idb_RegisterInfoC;

struct MemberIdentity {
    Registration registration;  // a NULL column as the empty text
    com::Bstr Pswd;
};

// The member's row; E_INVALIDARG when the number has none, a read failure as it is.
HRESULT ReadMemberIdentity(BSTR memberID, _Connection* member, MemberIdentity& identity);

// The account's CurTab_Registry row: updated when exactly one is on file, else added with
// registerTm, so an older registration never outlives a newer one. A failed read files nothing
// and is returned; the write is not checked (memory leads, the row follows).
HRESULT FileRegistration(Idb_RegisterInfoC* registry, BSTR userID, const Registration& registration,
                         DATE registerTm, _Connection* control);
// The same through a registry object of its own.
HRESULT FileRegistration(BSTR userID, const Registration& registration, DATE registerTm,
                         _Connection* control);
