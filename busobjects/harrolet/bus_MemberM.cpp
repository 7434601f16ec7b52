#include "bus_MemberM.h"

#include "Kinnery.h"
#include "MemberChangeLog.h"
#include "busframe/ReplaceRow.h"
#include "com/activation.h"

using harrolet::LoggedAfter;
using harrolet::MemberLogRecord;
using harrolet::MemberLogType;
using harrolet::NewMemberLogRecord;
using harrolet::SetLogText;

namespace {

// The member's data as the added and the updated record carry it.
struct MemberData {
    BSTR memberType, name, certificateType, certificateID, company, country, detail, pswd;
    CY remainMoney;
    BSTR pubTitle, remark;
};

MemberLogRecord MemberDataRecord(MemberLogType type, BSTR memberId, const MemberData& data) {
    MemberLogRecord record = NewMemberLogRecord(type, memberId);
    SetLogText(record.MemberType, data.memberType);
    SetLogText(record.Name, data.name);
    SetLogText(record.CertificateType, data.certificateType);
    SetLogText(record.CertificateID, data.certificateID);
    SetLogText(record.Company, data.company);
    SetLogText(record.Country, data.country);
    SetLogText(record.Detail, data.detail);
    SetLogText(record.Pswd, data.pswd);
    record.RemainMoney = data.remainMoney.int64;
    SetLogText(record.PubTitle, data.pubTitle);
    SetLogText(record.Remark, data.remark);
    return record;
}

MemberLogRecord MoneyRecord(MemberLogType type, BSTR memberId, CY amount) {
    MemberLogRecord record = NewMemberLogRecord(type, memberId);
    record.RemainMoney = amount.int64;
    return record;
}

// A fresh time-limit row, through the business object so that it is logged as any other.
void ReplaceTimeLimit(BSTR MemberID, _Connection* pConn_Member) {
    com::ComPtr<Ibus_MemberLimitTmM> limits;
    if (FAILED(com::CreateByClass(CLSID_bus_MemberLimitTmM, limits))) return;
    limits->Add(MemberID, 0.0, 0.0, 0, pConn_Member);
}

}  // namespace

HRESULT Cbus_MemberM::Add(BSTR MemberID, BSTR MemberType, BSTR Name, BSTR CertificateType,
                          BSTR CertificateID, BSTR Company, BSTR Country, BSTR Detail, BSTR Pswd,
                          DATE OpenDate, CY RemainMoney, BSTR PubTitle, BSTR Remark,
                          _Connection* pConn_Member) {
    com::ComPtr<Idb_MemberM> db;
    HRESULT status = com::CreateByClass(CLSID_db_MemberM, db);
    if (SUCCEEDED(status)) {
        status = busframe::ReplaceRow(
            pConn_Member, [&] { return db->Remove(MemberID, pConn_Member); },
            [&] {
                return db->Add(MemberID, MemberType, Name, CertificateType, CertificateID, Company,
                               Country, Detail, Pswd, OpenDate, RemainMoney, PubTitle, Remark,
                               pConn_Member);
            });
    }
    // A member whose new data was refused keeps its old row, so it keeps its points and
    // validity too.
    if (SUCCEEDED(status)) ReplaceTimeLimit(MemberID, pConn_Member);

    MemberLogRecord record =
        MemberDataRecord(MemberLogType::MemberAdded, MemberID,
                         {MemberType, Name, CertificateType, CertificateID, Company, Country,
                          Detail, Pswd, RemainMoney, PubTitle, Remark});
    record.OpenDate = OpenDate;
    return LoggedAfter(status, record);
}

HRESULT Cbus_MemberM::Remove(BSTR MemberID, _Connection* pConn_Member) {
    return LoggedAfter(
        com::ForwardToNew(CLSID_db_MemberM, &Idb_MemberM::Remove, MemberID, pConn_Member),
        NewMemberLogRecord(MemberLogType::MemberRemoved, MemberID));
}

HRESULT Cbus_MemberM::Update(BSTR MemberID, BSTR MemberType, BSTR Name, BSTR CertificateType,
                             BSTR CertificateID, BSTR Company, BSTR Country, BSTR Detail, BSTR Pswd,
                             CY RemainMoney, BSTR PubTitle, BSTR Remark,
                             _Connection* pConn_Member) {
    HRESULT status = com::ForwardToNew(CLSID_db_MemberM, &Idb_MemberM::Update, MemberID, MemberType,
                                       Name, CertificateType, CertificateID, Company, Country,
                                       Detail, Pswd, RemainMoney, PubTitle, Remark, pConn_Member);
    return LoggedAfter(status,
                       MemberDataRecord(MemberLogType::MemberUpdated, MemberID,
                                        {MemberType, Name, CertificateType, CertificateID, Company,
                                         Country, Detail, Pswd, RemainMoney, PubTitle, Remark}));
}

HRESULT Cbus_MemberM::UpdatePswd(BSTR MemberID, BSTR Pswd, _Connection* pConn_Member) {
    HRESULT status =
        com::ForwardToNew(CLSID_db_MemberM, &Idb_MemberM::UpdatePswd, MemberID, Pswd, pConn_Member);
    MemberLogRecord record = NewMemberLogRecord(MemberLogType::PasswordChanged, MemberID);
    SetLogText(record.Pswd, Pswd);
    return LoggedAfter(status, record);
}

HRESULT Cbus_MemberM::AddMoney(BSTR MemberID, CY AddMoney, _Connection* pConn_Member) {
    return LoggedAfter(com::ForwardToNew(CLSID_db_MemberM, &Idb_MemberM::AddMoney, MemberID,
                                         AddMoney, pConn_Member),
                       MoneyRecord(MemberLogType::MoneyAdded, MemberID, AddMoney));
}

HRESULT Cbus_MemberM::SubMoney(BSTR MemberID, CY SubMoney, _Connection* pConn_Member) {
    return LoggedAfter(com::ForwardToNew(CLSID_db_MemberM, &Idb_MemberM::SubMoney, MemberID,
                                         SubMoney, pConn_Member),
                       MoneyRecord(MemberLogType::MoneyTaken, MemberID, SubMoney));
}
