// The Ravelline module: the classes of the Business database, in registration order.
#include "com/module.h"
#include "db_BadDebtsB.h"
#include "db_CashIncomeB.h"
#include "db_EventB.h"
#include "db_ExchangeDutyB.h"
#include "db_RsvIncomeB.h"
#include "db_StafferUseHistoryB.h"
#include "db_UseHistoryB.h"
#include "db_UserInfoB.h"

// Gives the com framework the module's type library and its table of classes. A new class needs an
// entry here, paired with its CoClass, to be part of that table.
const com::ModuleInfo& com::ThisModule() {
    // Static, like module below, because the returned reference must stay valid after the call;
    // both are built once, on the first call.
    static const com::ClassEntry classes[] = {
        com::ClassOf<Cdb_CashIncomeB>(CoClass_db_CashIncomeB),
        com::ClassOf<Cdb_RsvIncomeB>(CoClass_db_RsvIncomeB),
        com::ClassOf<Cdb_UserInfoB>(CoClass_db_UserInfoB),
        com::ClassOf<Cdb_UseHistoryB>(CoClass_db_UseHistoryB),
        com::ClassOf<Cdb_ExchangeDutyB>(CoClass_db_ExchangeDutyB),
        com::ClassOf<Cdb_EventB>(CoClass_db_EventB),
        com::ClassOf<Cdb_BadDebtsB>(CoClass_db_BadDebtsB),
        com::ClassOf<Cdb_StafferUseHistoryB>(CoClass_db_StafferUseHistoryB),
    };
    static const com::ModuleInfo module{&TypeLib_Ravelline, classes};
    return module;
}
