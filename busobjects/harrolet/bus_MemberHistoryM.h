// A member's money events (opened, stored value added, paid, ...), handed on to the database.
#pragma once

#include "HarroletBases.h"
#include "com/object.h"

class Cbus_MemberHistoryM final : public Ibus_MemberHistoryM_Forward<
                                      com::DualObject<Cbus_MemberHistoryM, Ibus_MemberHistoryM>> {};
