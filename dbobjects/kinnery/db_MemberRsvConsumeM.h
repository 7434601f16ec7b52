// The journal of payments out of members' stored value (MemTab_RsvConsume).
#pragma once

#include "KinneryBases.h"
#include "com/object.h"

class Cdb_MemberRsvConsumeM final
    : public com::DualObject<Cdb_MemberRsvConsumeM, Idb_MemberRsvConsumeM> {
public:
    OVERRIDES_Idb_MemberRsvConsumeM
};
