// The user table: every open account, filed under its user number and ordered by it UTF-16 code
// unit by code unit ("10" < "100" < "9"). The table holds one reference on each account; the
// items are 1-based. The four adds write the account's rows after it is in the table; Init
// rebuilds the table from CurTab_UserProp at start.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "SappetaBases.h"
#include "com/object.h"
#include "com/ptr.h"
#include "users/UserFields.h"

class UserObject;
class Rows;

// The kind of an account follows from its user-type text, compared exactly.
enum class UserKind { Normal, Staffer, LimitTm, Member };
UserKind KindOfUserType(std::u16string_view userType);

class Cbus_UsersC final : public com::DualObject<Cbus_UsersC, Ibus_UsersC> {
public:
    OVERRIDES_Ibus_UsersC

        private : struct Entry {
        std::u16string userID;
        com::ComPtr<Ibus_UserC> user;  // the table's reference
        UserObject* object;            // the same account
    };
    // Files the account under its number, replacing one of the same number.
    void File(UserObject* object, com::ComPtr<Ibus_UserC> user);
    // The account of one CurTab_UserProp row, or a failure when the row cannot be read or its
    // kind not be built; the row is then skipped.
    HRESULT Rebuild(const Rows& row, _Connection* pConn_Member);
    // The account of a row, not filed.
    HRESULT MakeFromRow(const Rows& row, _Connection* pConn_Member, UserObject*& object,
                        com::ComPtr<Ibus_UserC>& user);
    // Finishes or undoes what CurTab_Settlement records; the first failure is returned.
    HRESULT FinishInterrupted(_Connection* pConn_Control, _Connection* pConn_Member);
    // A member opening's number: the negative of the first second at or after `now` that the
    // Member database's marks do not carry yet.
    static HRESULT NextOpeningID(DATE now, _Connection* member, LONG& openingID);

    std::vector<Entry> users_;  // sorted by userID
    SHORT curSortItem_ = 5;
};
