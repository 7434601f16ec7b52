// The machine periods of a check-out; every period saved is a row of its own.
#pragma once

#include "YarrickBases.h"
#include "com/object.h"

class Cbus_UseHistoryB final
    : public Ibus_UseHistoryB_Forward<com::DualObject<Cbus_UseHistoryB, Ibus_UseHistoryB>> {};
