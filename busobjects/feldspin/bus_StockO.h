// Purchase receipts. Removing a receipt leaves its items and the stock they brought.
#pragma once

#include "FeldspinBases.h"
#include "com/object.h"

class Cbus_StockO final : public Ibus_StockO_Forward<com::DualObject<Cbus_StockO, Ibus_StockO>> {};
