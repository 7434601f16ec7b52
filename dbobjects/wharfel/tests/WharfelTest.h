// A program folder with a Commodity database and Wharfel registered.
#pragma once

#include "DbModuleTest.h"
#include "Wharfel.h"

class WharfelTest : public dbtest::DbObjectTest {
protected:
    WharfelTest() : DbObjectTest("Wharfel.so", database::DatabaseKind::Commodity) {}
};
