#include "bus_MemberLimitTmM.h"

#include "DatabaseCall.h"
#include "Kinnery.h"
#include "MemberChangeLog.h"

using harrolet::Forward;
using harrolet::LoggedAfter;
using harrolet::MemberLogRecord;
using harrolet::MemberLogType;
using harrolet::NewMemberLogRecord;

HRESULT Cbus_MemberLimitTmM::GetValidRange(BSTR MemberID, _Connection* pConn_Member,
                                           DATE* ValidRange) {
    return Forward(CLSID_db_MemberLimitTmM, &Idb_MemberLimitTmM::GetValidRange, MemberID,
                   pConn_Member, ValidRange);
}

HRESULT Cbus_MemberLimitTmM::Add(BSTR MemberID, DATE BeginTm, DATE EndTm, LONG Flag,
                                 _Connection* pConn_Member) {
    com::ComPtr<Idb_MemberLimitTmM> db;
    HRESULT status = harrolet::CreateByClass(CLSID_db_MemberLimitTmM, db);
    if (SUCCEEDED(status)) {
        status = harrolet::ReplaceRow(
            pConn_Member, [&] { return db->Remove(MemberID, pConn_Member); },
            [&] { return db->Add(MemberID, BeginTm, EndTm, Flag, pConn_Member); });
    }
    // The start of the period is not recorded; a replay starts it at its end.
    MemberLogRecord record = NewMemberLogRecord(MemberLogType::TimeLimitAdded, MemberID);
    record.MemberDot = Flag;
    record.EndTm = EndTm;
    return LoggedAfter(status, record);
}

HRESULT Cbus_MemberLimitTmM::UpdateValidDate(BSTR MemberID, DATE ValidDate,
                                             _Connection* pConn_Member) {
    MemberLogRecord record = NewMemberLogRecord(MemberLogType::ValidityChanged, MemberID);
    record.EndTm = ValidDate;
    return LoggedAfter(Forward(CLSID_db_MemberLimitTmM, &Idb_MemberLimitTmM::UpdateValidDate,
                               MemberID, ValidDate, pConn_Member),
                       record);
}

HRESULT Cbus_MemberLimitTmM::GetMemberDot(BSTR MemberID, _Connection* pConn_Member,
                                          LONG* MemberDot) {
    return Forward(CLSID_db_MemberLimitTmM, &Idb_MemberLimitTmM::GetMemberDot, MemberID,
                   pConn_Member, MemberDot);
}

HRESULT Cbus_MemberLimitTmM::UpdateMemberDot(BSTR MemberID, LONG MemberDot,
                                             _Connection* pConn_Member) {
    MemberLogRecord record = NewMemberLogRecord(MemberLogType::PointsSet, MemberID);
    record.MemberDot = MemberDot;
    return LoggedAfter(Forward(CLSID_db_MemberLimitTmM, &Idb_MemberLimitTmM::UpdateMemberDot,
                               MemberID, MemberDot, pConn_Member),
                       record);
}

HRESULT Cbus_MemberLimitTmM::GetDotRt(BSTR MemberID, _Connection* pConn_Member, _Recordset** ppRs) {
    return Forward(CLSID_db_MemberLimitTmM, &Idb_MemberLimitTmM::GetDotRt, MemberID, pConn_Member,
                   ppRs);
}

HRESULT Cbus_MemberLimitTmM::Remove(BSTR MemberID, _Connection* pConn_Member) {
    return Forward(CLSID_db_MemberLimitTmM, &Idb_MemberLimitTmM::Remove, MemberID, pConn_Member);
}
