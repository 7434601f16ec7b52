#include "bus_MemberLimitTmM.h"

#include "Kinnery.h"
#include "MemberChangeLog.h"
#include "busframe/ReplaceRow.h"
#include "com/activation.h"

using harrolet::LoggedAfter;
using harrolet::MemberLogRecord;
using harrolet::MemberLogType;
using harrolet::NewMemberLogRecord;

HRESULT Cbus_MemberLimitTmM::Add(BSTR MemberID, DATE BeginTm, DATE EndTm, LONG Flag,
                                 _Connection* pConn_Member) {
    com::ComPtr<Idb_MemberLimitTmM> db;
    HRESULT status = com::CreateByClass(CLSID_db_MemberLimitTmM, db);
    if (SUCCEEDED(status)) {
        status = busframe::ReplaceRow(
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
    return LoggedAfter(
        com::ForwardToNew(CLSID_db_MemberLimitTmM, &Idb_MemberLimitTmM::UpdateValidDate, MemberID,
                          ValidDate, pConn_Member),
        record);
}

HRESULT Cbus_MemberLimitTmM::UpdateMemberDot(BSTR MemberID, LONG MemberDot,
                                             _Connection* pConn_Member) {
    MemberLogRecord record = NewMemberLogRecord(MemberLogType::PointsSet, MemberID);
    record.MemberDot = MemberDot;
    return LoggedAfter(
        com::ForwardToNew(CLSID_db_MemberLimitTmM, &Idb_MemberLimitTmM::UpdateMemberDot, MemberID,
                          MemberDot, pConn_Member),
        record);
}
