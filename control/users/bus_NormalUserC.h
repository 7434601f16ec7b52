// The walk-in customer who prepays cash: the user object's own rules, unchanged.
#pragma once

#include "users/UserObject.h"

class Cbus_NormalUserC final : public com::Object<Cbus_NormalUserC, UserObject> {
public:
    IUnknown* QueryOther(REFIID iid) { return QueryContainer(iid); }
};
