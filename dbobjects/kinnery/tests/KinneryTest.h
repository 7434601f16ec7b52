// A program folder with a Member database and Kinnery registered.
#pragma once

#include "DbModuleTest.h"
#include "Kinnery.h"

class KinneryTest : public dbtest::DbObjectTest {
protected:
    KinneryTest() : DbObjectTest("Kinnery.so", database::DatabaseKind::Member) {}
};
