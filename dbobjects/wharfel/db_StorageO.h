// The stock on hand of each stock-kept good (ComTab_Storage), by the good's name.
#pragma once

#include "WharfelBases.h"
#include "com/object.h"

class Cdb_StorageO final : public com::DualObject<Cdb_StorageO, Idb_StorageO> {
public:
    OVERRIDES_Idb_StorageO
};
