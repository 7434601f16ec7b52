// The one-card rules object: tells the desk how to treat the cards of the cafe's one-card
// system and whether a card may be used now. It keeps nothing: every answer is made at the call,
// from fixed values, the admission rule, the clock and the installation's settings.
#pragma once

#include "PellorinBases.h"
#include "com/object.h"

class Cbus_GCard final : public com::DualObject<Cbus_GCard, Ibus_GCard> {
public:
    OVERRIDES_Ibus_GCard
};
