// The accounts open right now, one CurTab_UserProp row each, so that a restarted server can
// rebuild its user table.
#pragma once

#include "TessalyBases.h"
#include "com/object.h"

class Cdb_UserPropC final : public com::DualObject<Cdb_UserPropC, Idb_UserPropC> {
public:
    OVERRIDES_Idb_UserPropC
};
