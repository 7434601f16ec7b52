// A member's validity period and points (MemTab_LimitTm), one row per member.
#pragma once

#include "Kinnery.h"
#include "com/object.h"

class Cdb_MemberLimitTmM final : public com::DualObject<Cdb_MemberLimitTmM, Idb_MemberLimitTmM> {
public:
    HRESULT STDMETHODCALLTYPE GetValidRange(BSTR MemberID, _Connection* pConn_Member,
                                            DATE* ValidRange) override;
    HRESULT STDMETHODCALLTYPE Add(BSTR MemberID, DATE BeginTm, DATE EndTm, LONG Flag,
                                  _Connection* pConn_Member) override;
    HRESULT STDMETHODCALLTYPE UpdateValidDate(BSTR MemberID, DATE ValidDate,
                                              _Connection* pConn_Member) override;
    HRESULT STDMETHODCALLTYPE GetMemberDot(BSTR MemberID, _Connection* pConn_Member,
                                           LONG* MemberDot) override;
    HRESULT STDMETHODCALLTYPE UpdateMemberDot(BSTR MemberID, LONG MemberDot,
                                              _Connection* pConn_Member) override;
    HRESULT STDMETHODCALLTYPE Remove(BSTR MemberID, _Connection* pConn_Member) override;
    HRESULT STDMETHODCALLTYPE GetDotRt(BSTR MemberID, _Connection* pConn_Member,
                                       _Recordset** ppRs) override;
};
