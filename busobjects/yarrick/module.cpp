// The Yarrick module: the business-record classes over the Business database, in registration
// order.
#include "com/module.h"
#include "bus_BadDebtsB.h"
#include "bus_CashIncomeB.h"
#include "bus_EventB.h"
#include "bus_ExchangeDutyB.h"
#include "bus_RsvIncomeB.h"
#include "bus_StafferUseHistoryB.h"
#include "bus_UseHistoryB.h"
#include "bus_UserInfoB.h"

const com::ModuleInfo& com::ThisModule() {
    static const com::ClassEntry classes[] = {
        com::ClassOf<Cbus_CashIncomeB>(CoClass_bus_CashIncomeB),
        com::ClassOf<Cbus_RsvIncomeB>(CoClass_bus_RsvIncomeB),
        com::ClassOf<Cbus_StafferUseHistoryB>(CoClass_bus_StafferUseHistoryB),
        com::ClassOf<Cbus_UserInfoB>(CoClass_bus_UserInfoB),
        com::ClassOf<Cbus_UseHistoryB>(CoClass_bus_UseHistoryB),
        com::ClassOf<Cbus_ExchangeDutyB>(CoClass_bus_ExchangeDutyB),
        com::ClassOf<Cbus_EventB>(CoClass_bus_EventB),
        com::ClassOf<Cbus_BadDebtsB>(CoClass_bus_BadDebtsB),
    };
    static const com::ModuleInfo module{&TypeLib_Yarrick, classes};
    return module;
}
