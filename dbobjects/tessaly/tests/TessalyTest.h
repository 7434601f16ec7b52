// A program folder with a Control database and Tessaly registered.
#pragma once

#include "DbObjectTest.h"
#include "Tessaly.h"

class TessalyTest : public dbtest::DbObjectTest {
protected:
    TessalyTest() : DbObjectTest("Tessaly.so", database::DatabaseKind::Control) {}
};
