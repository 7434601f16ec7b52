// The Wharfel module: the classes of the Commodity database, in registration order.
#include "com/module.h"
#include "db_CheckItemO.h"
#include "db_CheckO.h"
#include "db_CommodityDiscountO.h"
#include "db_CommodityO.h"
#include "db_SellO.h"
#include "db_StockItemO.h"
#include "db_StockO.h"
#include "db_StorageO.h"

// Describes the Wharfel module to the shared COM code by pairing eight data classes with their
// coclass entries and adding the type library.
const com::ModuleInfo& com::ThisModule() {
    static const com::ClassEntry classes[] = {
        com::ClassOf<Cdb_CommodityO>(CoClass_db_CommodityO),
        com::ClassOf<Cdb_CommodityDiscountO>(CoClass_db_CommodityDiscountO),
        com::ClassOf<Cdb_StockO>(CoClass_db_StockO),
        com::ClassOf<Cdb_StockItemO>(CoClass_db_StockItemO),
        com::ClassOf<Cdb_StorageO>(CoClass_db_StorageO),
        com::ClassOf<Cdb_CheckO>(CoClass_db_CheckO),
        com::ClassOf<Cdb_CheckItemO>(CoClass_db_CheckItemO),
        com::ClassOf<Cdb_SellO>(CoClass_db_SellO),
    };
    // Static because the caller receives a reference; it is built on the first call, after the
    // table above it.
    static const com::ModuleInfo module{&TypeLib_Wharfel, classes};
    return module;
}
