// One row per check-out (BusTab_User): the customer's registration, advance payments,
// consumption and payment, under the check-out number.
#pragma once

#include "RavellineBases.h"
#include "com/object.h"

class Cdb_UserInfoB final : public com::DualObject<Cdb_UserInfoB, Idb_UserInfoB> {
public:
    OVERRIDES_Idb_UserInfoB
};
