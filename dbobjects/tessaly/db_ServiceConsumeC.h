// Goods and services booked to an open account (CurTab_Commodity), paid at check-out.
#pragma once

#include "TessalyBases.h"
#include "com/object.h"

class Cdb_ServiceConsumeC final : public com::DualObject<Cdb_ServiceConsumeC, Idb_ServiceConsumeC> {
public:
    OVERRIDES_Idb_ServiceConsumeC
};
