// The use of the machines by staff users, filed under the duty.
#pragma once

#include "YarrickBases.h"
#include "com/object.h"

class Cbus_StafferUseHistoryB final
    : public Ibus_StafferUseHistoryB_Forward<
          com::DualObject<Cbus_StafferUseHistoryB, Ibus_StafferUseHistoryB>> {};
