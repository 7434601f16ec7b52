// The stock on hand of the stock-kept goods, by name. Every stock change of the library goes
// through this class, as the control objects' do.
#pragma once

#include "FeldspinBases.h"
#include "com/object.h"

class Cbus_StorageO final
    : public Ibus_StorageO_Forward<com::DualObject<Cbus_StorageO, Ibus_StorageO>> {};
