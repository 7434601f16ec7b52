// The Kinnery module: the classes of the Member database, in registration order.
#include "com/module.h"
#include "db_MemberHistoryM.h"
#include "db_MemberLimitTmM.h"
#include "db_MemberM.h"
#include "db_MemberRsvConsumeM.h"
#include "db_MemberRsvSaleM.h"

const com::ModuleInfo& com::ThisModule() {
    // Both objects are static because the function returns a reference that has to outlive the
    // call. A class added here also needs its entry, at the same position, in the list of
    // KinneryModule_test.cpp.
    static const com::ClassEntry classes[] = {
        com::ClassOf<Cdb_MemberM>(CoClass_db_MemberM),
        com::ClassOf<Cdb_MemberHistoryM>(CoClass_db_MemberHistoryM),
        com::ClassOf<Cdb_MemberRsvSaleM>(CoClass_db_MemberRsvSaleM),
        com::ClassOf<Cdb_MemberRsvConsumeM>(CoClass_db_MemberRsvConsumeM),
        com::ClassOf<Cdb_MemberLimitTmM>(CoClass_db_MemberLimitTmM),
    };
    static const com::ModuleInfo module{&TypeLib_Kinnery, classes};
    return module;
}
