#include "StoredMember.h"

#include "CServerContext.h"
#include "DeskCalls.h"
#include "HarroletPtr.h"
#include "common_binding/Binding.h"

StoredMember ReadStoredMember(CServerContext& context, const std::string& memberID,
                              MemberRows rows) {
    auto members = CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM);
    _RecordsetPtr records = members.GetByMemberID(memberID, context.ConnMember.get());
    StoredMember m;
    if (!records) return m;
    const long count = records.GetRecordCount();
    if (rows == MemberRows::ExactlyOne ? count != 1 : count == 0) return m;
    m.Exists = true;
    m.MemberID = TextOf(FieldOf(records, "MemberID"));
    m.MemberType = TextOf(FieldOf(records, "MemberType"));
    m.Name = TextOf(FieldOf(records, "Name"));
    m.CertificateType = TextOf(FieldOf(records, "CertificateType"));
    m.CertificateID = TextOf(FieldOf(records, "CertificateID"));
    m.Company = TextOf(FieldOf(records, "Company"));
    m.Country = TextOf(FieldOf(records, "Country"));
    m.Detail = TextOf(FieldOf(records, "Detail"));
    m.Remark = TextOf(FieldOf(records, "Remark"));
    m.Pswd = TextOf(FieldOf(records, "Pswd"));
    if (const com::Variant open = FieldOf(records, "OpenDate"); open.vt == VT_DATE)
        m.OpenDate = open.date;
    if (const com::Variant money = FieldOf(records, "RemainMoney"); money.vt == VT_CY)
        m.RemainMoney = money.cyVal;
    return m;
}
