// The Tessaly module: the classes of the Control database, in registration order.
#include "com/module.h"
#include "db_RegisterInfoC.h"
#include "db_ServiceConsumeC.h"
#include "db_UseHistoryC.h"
#include "db_UserPropC.h"

const com::ModuleInfo& com::ThisModule() {
    static const com::ClassEntry classes[] = {
        com::ClassOf<Cdb_UserPropC>(CoClass_db_UserPropC),
        com::ClassOf<Cdb_UseHistoryC>(CoClass_db_UseHistoryC),
        com::ClassOf<Cdb_ServiceConsumeC>(CoClass_db_ServiceConsumeC),
        com::ClassOf<Cdb_RegisterInfoC>(CoClass_db_RegisterInfoC),
    };
    static const com::ModuleInfo module{&TypeLib_Tessaly, classes};
    return module;
}
