/*
 * Looks up one member by number in the member database and turns the record, together with the
 * member's points, into the label and text pairs the form shows. Everything is read within Rows()
 * and nothing is written back.
 */
#include "CMemberInfoDlg.h"

#include "CServerContext.h"
#include "DeskCalls.h"
#include "HarroletPtr.h"
#include "desk/DeskAmounts.h"
#include "text/ole_date.h"

CMemberInfoDlg::CMemberInfoDlg(CServerContext& context, std::string memberID, CWnd* parent)
    : CMemberInfoFormDlg(std::move(memberID), parent), context_(context) {}

MemberInfoRows CMemberInfoDlg::Rows() {
    auto records = CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
                       .GetByMemberID(memberID_, context_.ConnMember.get());
    // Anything but exactly one row ends here, before the points are asked for, and gives the form
    // no rows at all.
    if (!records || records.GetRecordCount() != 1) return {};
    const std::int32_t points = CreateForCall<Ibus_MemberLimitTmMPtr>(CLSID_bus_MemberLimitTmM)
                                    .GetMemberDot(memberID_, context_.ConnMember.get());
    auto text = [&](const char* name) { return TextOf(FieldOf(records, name)); };
    // The two typed fields are checked before use: an opening time that is not VT_DATE, such as a
    // NULL, becomes an empty text, and money that is not VT_CY is shown as a zero amount.
    const com::Variant opened = FieldOf(records, "OpenDate");
    const com::Variant money = FieldOf(records, "RemainMoney");
    return {
        {"会员编号：", text("MemberID")},
        {"会员类型：", text("MemberType")},
        {"开户时间：",
         opened.vt == VT_DATE ? text::FormatDate(opened.date, "%Y/%m/%d %H:%M") : std::string()},
        {"开户网吧：", text("PubTitle")},
        {"    金额：",
         desk::AmountText(context_.CurrencyUtil, money.vt == VT_CY ? money.cyVal : CY{})},
        {"    姓名：", text("Name")},
        {"证件类型：", context_.GetCertificateTypeName(text("CertificateType"))},
        {"证件编号：", text("CertificateID")},
        {"单位名称：", text("Company")},
        {"  国家名：", text("Country")},
        {"详细描述：", text("Detail")},
        {"    备注：", text("Remark")},
        {"    积点：", std::to_string(points)},
    };
}
