// The money that crosses the desk, typed by income type, and its totals for the duty.
#pragma once

#include "YarrickBases.h"
#include "com/object.h"

class Cbus_CashIncomeB final
    : public Ibus_CashIncomeB_Forward<com::DualObject<Cbus_CashIncomeB, Ibus_CashIncomeB>> {};
