// The frame's member account commands: a new member with its opening rows, a member's data
// modified in place, or moved to a free number. Each books all its rows or none, into the duty
// open when it books; the views change only after the commit.
#include "CDatabaseHolder.h"
#include "CLeftView.h"
#include "CMainFrame.h"
#include "CViewMembers.h"
#include "HarroletPtr.h"
#include "MemberAccountDlg.h"
#include "Sappeta.h"
#include "common_binding/Binding.h"
#include "common_members/MemberBookings.h"
#include "ui/modal_driver.h"

namespace {

// Each step creates its own member object and drops it after the call, so the steps share nothing
// but the connection.
Ibus_MemberMPtr Members() { return CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM); }
Ibus_MemberLimitTmMPtr Limits() {
    return CreateForCall<Ibus_MemberLimitTmMPtr>(CLSID_bus_MemberLimitTmM);
}

// The dialog's record as the member objects take it.
struct Account {
    // Takes the texts out of the dialog's record once, so that the booking steps can refer to
    // plain strings that outlive the dialog's own use of them.
    explicit Account(const MemberAccountRecord& r)
        : id(SlotText(r.MemberID)),
          type(SlotText(r.MemberType)),
          name(SlotText(r.Name)),
          certificateType(SlotText(r.CertificateType)),
          certificateID(SlotText(r.CertificateID)),
          company(SlotText(r.Company)),
          country(SlotText(r.Country)),
          detail(SlotText(r.Detail)),
          pswd(SlotText(r.Pswd)),
          openDate(r.OpenDate),
          money(r.RemainMoney),
          pub(SlotText(r.PubTitle)),
          remark(SlotText(r.Remark)) {}

    // The text arguments follow the positional order of the member object's Add; several
    // neighbours are of the same string type, so a swapped pair would compile.
    void Add(const std::string& number, _Connection* member) const {
        Members().Add(number, type, name, certificateType, certificateID, company, country, detail,
                      pswd, openDate, money, pub, remark, member);
    }

    std::string id, type, name, certificateType, certificateID, company, country, detail, pswd;
    DATE openDate;
    CY money;
    std::string pub, remark;
};

}  // namespace

// Copies what the dialog holds, takes a duty stamp, then builds the list of steps that Book
// carries out. Without a stamp, or when Book returns false, the command ends with the tree and the
// count as they were.
void CMainFrame::OnNewMember() {
    CMemberAccountDlg dialog(m_DotRule, this);
    if (dialog.DoModal() != IDOK) return;
    const Account a(dialog.m_Record);
    const DATE until = dialog.m_ValidDate;
    const std::int32_t points = dialog.m_nPoints;
    const bool limitTm = theHolder.IsLimitTmMember(a.type);
    const auto stamp = OpenDutyNow();
    if (!stamp) return;
    _Connection* member = theHolder.m_pConnMember.get();
    _Connection* business = theHolder.m_pConnBusiness.get();
    // The steps capture the locals of this function by reference, so they must run before it
    // returns.
    std::vector<CMemberBooking::Step> steps = {
        {"会员开户", [&] { a.Add(a.id, member); }},
        // The history starts at the opening; the sale and the till at the booking.
        {"记入会员历史",
         [&] {
             BookMemberHistoryAt(member, *stamp, a.openDate, a.id, MemberEventOpened, a.money);
         }},
        {"记入储值销售", [&] { BookRsvSale(member, *stamp, a.id, RsvSaleOpening, a.money); }},
        {"记入现金收入",
         [&] {
             // The one row that goes through the business connection; the others use the member
             // connection. A time member's payment is booked as a package sale, any other as
             // stored value.
             BookCashIncome(business, *stamp,
                            limitTm ? IncomeTimePackageSale : IncomeMemberStoredValue, a.id, a.type,
                            a.money);
         }},
    };
    // At most one of the two is added. A time member gets five steps in all, another member five
    // when the points mode is kModeAtTopUp and four otherwise.
    if (limitTm)
        steps.push_back({"记入有效期", [&] { BookTimePackage(member, *stamp, a.id, until); }});
    else if (m_DotRule.Mode == CMemberDotRule::kModeAtTopUp)
        steps.push_back({"记入会员积点", [&] { Limits().UpdateMemberDot(a.id, points, member); }});
    if (!Book(steps)) return;
    // AddMember selects the new node but leaves the frame's count alone, so the count is raised
    // here.
    m_pLeftView->AddMember(a.pub, a.type, a.id);
    ++m_nMemberCount;
    ShowMemberCount();
    AfxMessageBox("会员开户完成！", MB_OK);
}

// Has two ways through: with the number kept, the row is updated in place; with a new number, the
// member is added again under it and the old row is removed in the same booking, after a
// confirmation.
void CMainFrame::OnModifyMember() {
    if (m_strCurMemberID.empty()) {
        AfxMessageBox("请选择修改资料的会员！", MB_OK);
        return;
    }
    // A copy, so the old number stays fixed for the check, the question and the removal below,
    // whatever the frame's field becomes meanwhile.
    const std::string old = m_strCurMemberID;
    CMemberAccountDlg dialog(m_DotRule, old, this);
    if (dialog.DoModal() != IDOK) return;
    const Account a(dialog.m_Record);
    const DATE until = dialog.m_ValidDate;
    const std::int32_t points = dialog.m_nPoints;
    const bool limitTm = theHolder.IsLimitTmMember(a.type);
    _Connection* member = theHolder.m_pConnMember.get();
    // A member whose number is kept finds its own row here, hence the comparison with the old
    // number. Saving 1001 as 1001 passes, while changing 1001 to an existing 1002 is refused
    // before anything is booked.
    auto taken = Members().ListByQuery(a.id, "", "", "", "", "", "", "", member);
    if (taken && taken.GetRecordCount() != 0 && a.id != old) {
        AfxMessageBox(a.id + "新会员编号已经存在，修改会员资料失败！", MB_OK);
        return;
    }

    if (a.id == old) {
        const auto stamp = OpenDutyNow();
        if (!stamp) return;
        std::vector<CMemberBooking::Step> steps = {
            {"更新会员资料",
             [&] {
                 // Update is given every field of the account except the opening date.
                 Members().Update(a.id, a.type, a.name, a.certificateType, a.certificateID,
                                  a.company, a.country, a.detail, a.pswd, a.money, a.pub, a.remark,
                                  member);
             }},
            {"记入会员历史",
             [&] { BookMemberHistory(member, *stamp, a.id, MemberEventDataChanged, a.money); }},
        };
        // Exactly one of the two is added, whatever the points mode, unlike for a new member.
        if (limitTm)
            steps.push_back({"更新有效期", [&] { Limits().UpdateValidDate(a.id, until, member); }});
        else
            steps.push_back(
                {"记入会员积点", [&] { Limits().UpdateMemberDot(a.id, points, member); }});
        // No step here uses the business connection. The new-member list does, and calls Book
        // without the false.
        if (!Book(steps, false)) return;
        m_pMembersView->ShowMember(a.id);
        AfxMessageBox("会员资料更新完成！", MB_OK);
        return;
    }

    const int answer =
        MessageBox(old + "会员资料全部转移到" + a.id + "会员上，原帐号将被删除，是否继续？", "警告",
                   MB_YESNOCANCEL | MB_ICONWARNING);
    // No and Cancel both end here, before a stamp is taken or a row written.
    if (answer != IDYES) {
        AfxMessageBox("会员资料没有变化！", MB_OK);
        return;
    }
    // Taken after the answer, so the time the question stood open cannot leave an outdated duty in
    // the stamp.
    const auto stamp = OpenDutyNow();
    if (!stamp) return;
    // The new number first, the old one removed after: a failure on the way leaves the member
    // where it was.
    std::vector<CMemberBooking::Step> steps = {
        {"会员开户", [&] { a.Add(a.id, member); }},
        {"记入会员历史",
         [&] {
             BookMemberHistoryAt(member, *stamp, a.openDate, a.id, MemberEventOpened, a.money);
         }},
    };
    if (limitTm)
        steps.push_back({"记入有效期", [&] { BookTimePackage(member, *stamp, a.id, until); }});
    else
        steps.push_back({"记入会员积点", [&] { Limits().UpdateMemberDot(a.id, points, member); }});
    steps.push_back({"注销原会员", [&] { Members().Remove(old, member); }});
    if (!Book(steps, false)) return;
    // Removing first leaves the moved member selected at the end, because RemoveMember selects a
    // neighbour and AddMember then selects the new node. One node goes and one comes, so the count
    // stays.
    m_pLeftView->RemoveMember(old);
    m_pLeftView->AddMember(a.pub, a.type, a.id);
}
