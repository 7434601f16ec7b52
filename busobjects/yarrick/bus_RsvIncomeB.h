// The amounts a settlement took from members' stored value, and their totals.
#pragma once

#include "YarrickBases.h"
#include "com/object.h"

class Cbus_RsvIncomeB final
    : public Ibus_RsvIncomeB_Forward<com::DualObject<Cbus_RsvIncomeB, Ibus_RsvIncomeB>> {};
