// The member and time-package account tests also stand on the member business objects and a
// member on file.
#pragma once

#include "Harrolet.h"
#include "Tessaly.h"
#include "UserTestSupport.h"
#include "com/activation.h"

class MembersTest : public UsersTest {
protected:
    MembersTest() {
        folder_.Register("Kinnery.so");
        folder_.Register("Harrolet.so");
    }

    // A member with a full identity, its balance, and its time-limit row holding the validity
    // end and the points.
    void AddMember(const char* memberID, const char* pswd, double balance, DATE validEnd = 0,
                   LONG points = 0) {
        com::ComPtr<Ibus_MemberM> members;
        ASSERT_EQ(com::CreateInstance(CLSID_bus_MemberM, members), S_OK);
        ASSERT_EQ(
            members->Add(com::Bstr(memberID), com::Bstr("金卡"), com::Bstr("Han Mei"),
                         com::Bstr("1"), com::Bstr("110102"), com::Bstr("Co"), com::Bstr("CN"),
                         com::Bstr("regular"), com::Bstr(pswd), TestDayDate(8), Yuan(balance),
                         com::Bstr("Nestiva One"), com::Bstr(""), member_.get()),
            S_OK);
        com::ComPtr<Ibus_MemberLimitTmM> limits;
        ASSERT_EQ(com::CreateInstance(CLSID_bus_MemberLimitTmM, limits), S_OK);
        ASSERT_EQ(limits->Add(com::Bstr(memberID), TestDayDate(8), validEnd, points, member_.get()),
                  S_OK);
    }
    std::vector<dbtest::Row> Rows(database::DatabaseKind kind, const std::string& table,
                                  const std::string& column, const std::string& id) {
        return Select(kind, "SELECT * FROM " + table + " WHERE " + column + " = '" + id + "'");
    }
    std::string UsedBy(IDispatch* machine) {
        com::ComPtr<Ibus_MachineC> pc;
        com::ComPtr<IDispatch>(machine).As(pc);
        com::Bstr usedBy;
        if (pc) pc->get_UsedBy(usedBy.Out());
        return usedBy.utf8();
    }
    void Goods(const char* userID, double price) {
        com::ComPtr<Idb_ServiceConsumeC> goods;
        ASSERT_EQ(com::CreateInstance(CLSID_db_ServiceConsumeC, goods), S_OK);
        ASSERT_EQ(goods->Add(com::Bstr(userID), com::Bstr("Cola"), Yuan(price), 1, VARIANT_FALSE,
                             control_.get()),
                  S_OK);
    }
};
