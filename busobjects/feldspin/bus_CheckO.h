// Stock-takings. Removing one leaves its items and the corrections they made to the stock.
#pragma once

#include "FeldspinBases.h"
#include "com/object.h"

class Cbus_CheckO final : public Ibus_CheckO_Forward<com::DualObject<Cbus_CheckO, Ibus_CheckO>> {};
