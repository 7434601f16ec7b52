// The operator-event log of the cafe.
#pragma once

#include "YarrickBases.h"
#include "com/object.h"

class Cbus_EventB final : public Ibus_EventB_Forward<com::DualObject<Cbus_EventB, Ibus_EventB>> {};
