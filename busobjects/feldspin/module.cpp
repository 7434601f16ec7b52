// The Feldspin module: the goods business classes, in registration order.
#include "com/module.h"
#include "bus_CheckItemO.h"
#include "bus_CheckO.h"
#include "bus_CommodityDiscountO.h"
#include "bus_CommodityO.h"
#include "bus_SellO.h"
#include "bus_StockItemO.h"
#include "bus_StockO.h"
#include "bus_StorageO.h"

// Names the classes this module offers. A new class has to be entered here as well, each entry
// pairing an implementation with its class description.
const com::ModuleInfo& com::ThisModule() {
    static const com::ClassEntry classes[] = {
        com::ClassOf<Cbus_CommodityO>(CoClass_bus_CommodityO),
        com::ClassOf<Cbus_CommodityDiscountO>(CoClass_bus_CommodityDiscountO),
        com::ClassOf<Cbus_StockO>(CoClass_bus_StockO),
        com::ClassOf<Cbus_StockItemO>(CoClass_bus_StockItemO),
        com::ClassOf<Cbus_SellO>(CoClass_bus_SellO),
        com::ClassOf<Cbus_CheckO>(CoClass_bus_CheckO),
        com::ClassOf<Cbus_CheckItemO>(CoClass_bus_CheckItemO),
        com::ClassOf<Cbus_StorageO>(CoClass_bus_StorageO),
    };
    // Both objects are static because the caller receives a reference that must stay valid after
    // the return; they are built once, on the first call.
    static const com::ModuleInfo module{&TypeLib_Feldspin, classes};
    return module;
}
