/*
 * Asks for two card numbers and closes with OK only when both pass the checks, leaving them in
 * m_strLostID and m_strNewID for the caller. OnOK runs the length checks first, then the search
 * among current users, and the member database queries last. Each refusal keeps the dialog open
 * and puts the focus on the field to correct.
 */
#include "CMemberCardLostDlg.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "CServerContext.h"
#include "DeskCalls.h"
#include "HarroletPtr.h"
#include "desk/DeskButtons.h"
#include "ui/data_exchange.h"
#include "ui/edit_limits.h"
#include "ui/modal_driver.h"

namespace {

QLineEdit* NumberEdit(QWidget* parent, UINT id) {
    auto* edit = new QLineEdit(parent);
    ui::SetControlId(edit, id);
    ui::SetEditDigitsOnly(edit, true);  // card numbers are digits only
    return edit;
}

}  // namespace

CMemberCardLostDlg::CMemberCardLostDlg(CServerContext& context, CWnd* parent)
    : CDialog(IDD_MEMBER_CARD_LOST, parent), context_(context) {
    SetWindowText("会员卡挂失");
    auto* layout = new QVBoxLayout(Dialog());
    auto* group = new QGroupBox("转移会员帐户", Dialog());
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel("输入遗失的会员卡卡号：", group), 0, 0);
    grid->addWidget(NumberEdit(group, IDC_LOST_OLD_ID), 0, 1);
    grid->addWidget(new QLabel("输入新的会员卡卡号：", group), 1, 0);
    grid->addWidget(NumberEdit(group, IDC_LOST_NEW_ID), 1, 1);
    layout->addWidget(group);
    AddOkCancel(*this, layout);
}

BOOL CMemberCardLostDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    GetDlgItem(IDC_LOST_OLD_ID)->setFocus();
    return FALSE;
}

void CMemberCardLostDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_LOST_OLD_ID, m_strLostID);
    // The upper limit of 9 characters is enforced here during UpdateData; the lower limit of 3 is
    // tested in OnOK.
    DDV_MaxChars(pDX, m_strLostID, 9);
    DDX_Text(pDX, IDC_LOST_NEW_ID, m_strNewID);
    DDV_MaxChars(pDX, m_strNewID, 9);
}

// True for exactly one record; none or several both count as no. A failing query is not caught
// here, so its error leaves OnOK before the dialog ends.
bool CMemberCardLostDlg::IsOneMember(const std::string& id) {
    auto records = CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
                       .GetByMemberID(id, context_.ConnMember.get());
    return records.GetRecordCount() == 1;
}

void CMemberCardLostDlg::Refuse(const char* text, UINT focus) {
    AfxMessageBox(text);
    GetDlgItem(focus)->setFocus();
}

void CMemberCardLostDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    // "12" is refused and "123" goes on. The test counts characters, so leading zeros count too.
    if (m_strLostID.size() < 3) return Refuse("遗失的会员卡卡号输入不正确！", IDC_LOST_OLD_ID);
    if (m_strNewID.size() < 3) return Refuse("新的会员卡卡号输入不正确！", IDC_LOST_NEW_ID);
    if (FindDeskUser(context_, m_strLostID))
        return Refuse("该会员正在使用，无法挂失！", IDC_LOST_OLD_ID);
    if (!IsOneMember(m_strLostID)) return Refuse("遗失的会员卡卡号不存在！", IDC_LOST_OLD_ID);
    // The question comes up only when the new number already belongs to a member; an unused number
    // passes without it. Any answer but Yes returns to the new number with the dialog still open.
    if (IsOneMember(m_strNewID) && MessageBox("新的会员号已经存在，是否作转帐处理？", "提示",
                                              MB_YESNO | MB_ICONQUESTION) != IDYES) {
        GetDlgItem(IDC_LOST_NEW_ID)->setFocus();
        return;
    }
    EndDialog(IDOK);
}
