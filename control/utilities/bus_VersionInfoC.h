// The library's version record: declared for the programs, filled by nothing.
#pragma once

#include "SappetaBases.h"
#include "com/object.h"

class Cbus_VersionInfoC final : public com::DualObject<Cbus_VersionInfoC, Ibus_VersionInfoC> {
public:
    OVERRIDES_Ibus_VersionInfoC
};

// The empty class: registered so the type library is complete, never made by any program.
class Cbus_ZAWC final : public com::DualObject<Cbus_ZAWC, Ibus_ZAWC> {};
