// The journal of stored value sold to members (MemTab_RsvSale).
#pragma once

#include "KinneryBases.h"
#include "com/object.h"

class Cdb_MemberRsvSaleM final : public com::DualObject<Cdb_MemberRsvSaleM, Idb_MemberRsvSaleM> {
public:
    OVERRIDES_Idb_MemberRsvSaleM
};
