// What the Sappeta tests stand on: a program folder of the test's own with the module
// registered, so that classes are reached through CoCreateInstance as the programs reach them.
#pragma once

#include "ProgramFolderTest.h"

class SappetaTest : public testing_support::ProgramFolderTest {
protected:
    SappetaTest() : ProgramFolderTest({"Sappeta.so"}) {}
};
