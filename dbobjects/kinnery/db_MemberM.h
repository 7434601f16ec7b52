// The member accounts (MemTab_Member): identity data, password and the stored-value balance.
#pragma once

#include "KinneryBases.h"
#include "com/object.h"

class Cdb_MemberM final : public com::DualObject<Cdb_MemberM, Idb_MemberM> {
public:
    OVERRIDES_Idb_MemberM
};
