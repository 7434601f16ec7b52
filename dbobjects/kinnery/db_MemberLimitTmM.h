// A member's validity period and points (MemTab_LimitTm), one row per member.
#pragma once

#include "KinneryBases.h"
#include "com/object.h"

class Cdb_MemberLimitTmM final : public com::DualObject<Cdb_MemberLimitTmM, Idb_MemberLimitTmM> {
public:
    OVERRIDES_Idb_MemberLimitTmM
};
