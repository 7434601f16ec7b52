// Sales of stored value to members, handed on to the database. The members stand in an order
// of their own (the total and the list before Remove and SetSettlement).
#pragma once

#include "HarroletBases.h"
#include "com/object.h"

class Cbus_MemberRsvSaleM final : public Ibus_MemberRsvSaleM_Forward<
                                      com::DualObject<Cbus_MemberRsvSaleM, Ibus_MemberRsvSaleM>> {};
