// The journal of a member's money events (MemTab_History).
#pragma once

#include "KinneryBases.h"
#include "com/object.h"

class Cdb_MemberHistoryM final : public com::DualObject<Cdb_MemberHistoryM, Idb_MemberHistoryM> {
public:
    OVERRIDES_Idb_MemberHistoryM
};
