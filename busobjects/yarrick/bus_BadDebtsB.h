// Consumption written off unpaid.
#pragma once

#include "YarrickBases.h"
#include "com/object.h"

class Cbus_BadDebtsB final
    : public Ibus_BadDebtsB_Forward<com::DualObject<Cbus_BadDebtsB, Ibus_BadDebtsB>> {};
