// What the Kinnery and Wharfel tests share beyond the program folder: creating objects as the
// callers do, the checks of a module as its callers see it, and tables of query cases compared
// with the statement the engine ran.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DbObjectTest.h"
#include "com/activation.h"
#include "com/typelib.h"

namespace dbtest {

template <class Interface>
com::ComPtr<Interface> Create(REFCLSID clsid) {
    com::ComPtr<Interface> object;
    EXPECT_EQ(com::CreateInstance(clsid, object), S_OK);
    return object;
}

// One call of a query method and the statement it must run: the text, and every parameter as
// "Name:type:size" in append order.
struct QueryCase {
    const char* what;
    std::function<HRESULT()> call;
    std::string text;
    std::vector<std::string> parameters;
};
void ExpectQueries(const std::vector<QueryCase>& cases);

// A recordset method called where it must fail, and whether it sets the caller's variable to
// null first or leaves it as the caller passed it.
struct FailedRecordsetCase {
    const char* what;
    std::function<HRESULT(_Recordset**)> call;
    bool clears;
};
void ExpectFailedRecordsets(const std::vector<FailedRecordsetCase>& cases);

// Every class registered under the library's and the class's name, created by class
// identifier, answering only its own interfaces, not aggregatable, and its members in their
// slots (dispatch id = slot - 6).

struct ClassSlots {
    const com::CoClassInfo* info;
    std::vector<std::string> members;  // in slot order, from slot 7
};

void ExpectModuleClasses(const com::TypeLibInfo& library, const std::vector<ClassSlots>& classes);

// Whether the module file's DllCanUnloadNow reports S_OK.
bool CanUnloadNow(const char* modulePath);

}  // namespace dbtest
