// The Pellorin module: its one class.
#include "com/module.h"
#include "bus_GCard.h"

const com::ModuleInfo& com::ThisModule() {
    static const com::ClassEntry classes[] = {
        com::ClassOf<Cbus_GCard>(CoClass_bus_GCard),
    };
    static const com::ModuleInfo module{&TypeLib_Pellorin, classes};
    return module;
}
