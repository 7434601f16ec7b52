// Payments out of members' stored value, handed on to the database. The members stand in an
// order of their own (the totals and the list before Remove and SetSettlement).
#pragma once

#include "HarroletBases.h"
#include "com/object.h"

class Cbus_MemberRsvConsumeM final
    : public Ibus_MemberRsvConsumeM_Forward<
          com::DualObject<Cbus_MemberRsvConsumeM, Ibus_MemberRsvConsumeM>> {};
