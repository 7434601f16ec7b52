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

// Every class registered under the library's and the class's name, created by class
// identifier, answering only its own interfaces, not aggregatable, and its members in their
// slots (dispatch id = slot - 6).

struct ClassSlots {
    const com::CoClassInfo* info;
    std::vector<std::string> members;  // in slot order, from slot 7
};

// A class's registration keys: its program identifiers, its name, threading model and library.
void ExpectRegistered(const com::TypeLibInfo& library, const com::CoClassInfo& info);

void ExpectModuleClasses(const com::TypeLibInfo& library, const std::vector<ClassSlots>& classes);

// Whether the module file's DllCanUnloadNow reports S_OK.
bool CanUnloadNow(const char* modulePath);

}  // namespace dbtest
