// The Harrolet module: the member business classes, in registration order.
#include "com/module.h"
#include "bus_MemberHistoryM.h"
#include "bus_MemberLimitTmM.h"
#include "bus_MemberM.h"
#include "bus_MemberRsvConsumeM.h"
#include "bus_MemberRsvSaleM.h"

const com::ModuleInfo& com::ThisModule() {
    static const com::ClassEntry classes[] = {
        com::ClassOf<Cbus_MemberM>(CoClass_bus_MemberM),
        com::ClassOf<Cbus_MemberHistoryM>(CoClass_bus_MemberHistoryM),
        com::ClassOf<Cbus_MemberRsvConsumeM>(CoClass_bus_MemberRsvConsumeM),
        com::ClassOf<Cbus_MemberRsvSaleM>(CoClass_bus_MemberRsvSaleM),
        com::ClassOf<Cbus_MemberLimitTmM>(CoClass_bus_MemberLimitTmM),
    };
    static const com::ModuleInfo module{&TypeLib_Harrolet, classes};
    return module;
}
