// A member's validity period and points, one row per member: adding replaces the row. Every
// change but the removal is also appended to the member change log. GetDotRt comes before
// Remove here, the other way round from the database interface.
#pragma once

#include "HarroletBases.h"
#include "com/object.h"

class Cbus_MemberLimitTmM final : public Ibus_MemberLimitTmM_Forward<
                                      com::DualObject<Cbus_MemberLimitTmM, Ibus_MemberLimitTmM>> {
public:
    HRESULT STDMETHODCALLTYPE Add(BSTR MemberID, DATE BeginTm, DATE EndTm, LONG Flag,
                                  _Connection* pConn_Member) override;
    HRESULT STDMETHODCALLTYPE UpdateValidDate(BSTR MemberID, DATE ValidDate,
                                              _Connection* pConn_Member) override;
    HRESULT STDMETHODCALLTYPE UpdateMemberDot(BSTR MemberID, LONG MemberDot,
                                              _Connection* pConn_Member) override;
};
