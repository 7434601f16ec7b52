// The class table of Sappeta, in registration order.
#include "com/module.h"
#include "Sappeta.h"
#include "codereader/bus_CodeReaderC.h"
#include "duty/bus_CurDutyC.h"
#include "machines/bus_MachineC.h"
#include "machines/bus_MachinesC.h"
#include "price/bus_PriceSchemeC.h"
#include "price/bus_PriceSchemesC.h"
#include "price/bus_PriceStandardC.h"
#include "price/ret_TmSectionDiscountC.h"
#include "price/ret_TmSumDiscountC.h"
#include "price/uti_PriceSchemeMatchCondition.h"
#include "users/bus_LimitTmUserC.h"
#include "users/bus_MemberUserC.h"
#include "users/bus_NetPubC.h"
#include "users/bus_NormalUserC.h"
#include "users/bus_StafferUserC.h"
#include "users/bus_UsersC.h"
#include "users/ret_PaymentDataC.h"
#include "utilities/bus_UtilitiesC.h"
#include "utilities/bus_VersionInfoC.h"

const com::ModuleInfo& com::ThisModule() {
    static const com::ClassEntry classes[] = {
        com::ClassOf<Cbus_NetPubC>(CoClass_bus_NetPubC),
        com::ClassOf<Cbus_UsersC>(CoClass_bus_UsersC),
        com::ClassOf<Cret_PaymentDataC>(CoClass_ret_PaymentDataC),
        com::ClassOf<Cbus_MemberUserC, true>(CoClass_bus_MemberUserC),
        com::ClassOf<Cbus_NormalUserC>(CoClass_bus_NormalUserC),
        com::ClassOf<Cbus_StafferUserC>(CoClass_bus_StafferUserC),
        com::ClassOf<Cbus_MachinesC>(CoClass_bus_MachinesC),
        com::ClassOf<Cbus_MachineC>(CoClass_bus_MachineC),
        com::ClassOf<Cbus_PriceStandardC>(CoClass_bus_PriceStandardC),
        com::ClassOf<Cbus_PriceSchemesC>(CoClass_bus_PriceSchemesC),
        com::ClassOf<Cbus_PriceSchemeC>(CoClass_bus_PriceSchemeC),
        com::ClassOf<Cret_TmSectionDiscountC>(CoClass_ret_TmSectionDiscountC),
        com::ClassOf<Cret_TmSumDiscountC>(CoClass_ret_TmSumDiscountC),
        com::ClassOf<Cbus_CurDutyC>(CoClass_bus_CurDutyC),
        com::ClassOf<Cbus_ZAWC>(CoClass_bus_ZAWC),
        com::ClassOf<Cbus_VersionInfoC>(CoClass_bus_VersionInfoC),
        com::ClassOf<Cbus_UtilitiesC>(CoClass_bus_UtilitiesC),
        com::ClassOf<Cbus_CodeReaderC>(CoClass_bus_CodeReaderC),
        com::ClassOf<Cuti_PriceSchemeMatchCondition>(CoClass_uti_PriceSchemeMatchCondition),
        com::ClassOf<Cbus_LimitTmUserC, true>(CoClass_bus_LimitTmUserC),
    };
    static const com::ModuleInfo module{&TypeLib_Sappeta, classes};
    return module;
}
