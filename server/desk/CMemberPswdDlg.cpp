/*
 * Runs the password change with one edit box and one OK button, whose meaning depends on step_.
 * GoTo sets the step together with the group title and an empty box. OnOK moves on after an
 * accepted entry, repeats the step after a rejected one, and closes the dialog only when the last
 * step has written the password.
 */
#include "CMemberPswdDlg.h"

#include <QDialog>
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
#include "ui/modal_driver.h"

namespace {

// Indexed by step_, so the order must match the branches in OnOK.
constexpr const char* kStepTitles[] = {"第一步：验证原会员口令", "第二步：输入新会员口令",
                                       "第三步：确认新会员口令"};

}  // namespace

CMemberPswdDlg::CMemberPswdDlg(CServerContext& context, std::string memberID, CWnd* parent)
    : CDialog(IDD_MEMBER_PSWD, parent), context_(context), memberID_(std::move(memberID)) {
    SetWindowText("更改会员口令");
    auto* layout = new QVBoxLayout(Dialog());
    auto* member = new QLabel(Dialog());
    ui::SetControlId(member, IDC_MPSWD_MEMBER);
    layout->addWidget(member);
    auto* group = new QGroupBox(Dialog());
    ui::SetControlId(group, IDC_MPSWD_GROUP);
    auto* inGroup = new QVBoxLayout(group);
    auto* edit = new QLineEdit(group);
    edit->setEchoMode(QLineEdit::Password);
    // The limit of ten characters holds for all three steps, as they share this box.
    edit->setMaxLength(10);
    ui::SetControlId(edit, IDC_MPSWD_EDIT);
    inGroup->addWidget(edit);
    layout->addWidget(group);
    AddOkCancel(*this, layout);
}

BOOL CMemberPswdDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const std::string name = CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
                                 .GetName(memberID_, context_.ConnMember.get())
                                 .utf8();
    SetDlgItemText(IDC_MPSWD_MEMBER, "会员 " + memberID_ + " " + name);
    GoTo(0);
    // By the MFC convention FALSE says that the focus is already set. GoTo has put it in the edit
    // box.
    return FALSE;
}

// The step must be 0, 1 or 2, because it indexes the titles unchecked.
void CMemberPswdDlg::GoTo(int step) {
    step_ = step;
    static_cast<QGroupBox*>(GetDlgItem(IDC_MPSWD_GROUP))->setTitle(kStepTitles[step]);
    auto* edit = static_cast<QLineEdit*>(GetDlgItem(IDC_MPSWD_EDIT));
    // Without the clearing, a second press of OK would confirm the new password with the text
    // still standing from the step before.
    edit->clear();
    edit->setFocus();
}

void CMemberPswdDlg::OnOK() {
    const std::string entry = GetDlgItemText(IDC_MPSWD_EDIT);
    auto members = CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM);
    if (step_ == 0) {
        if (entry != members.GetPswd(memberID_, context_.ConnMember.get()).utf8()) {
            AfxMessageBox("原口令不正确，请重新输入！");
            return GoTo(0);
        }
        return GoTo(1);
    }
    if (step_ == 1) {
        // Held only in the dialog until the confirmation matches, so a cancel before then leaves
        // the old password in force.
        newPswd_ = entry;
        return GoTo(2);
    }
    if (entry != newPswd_) {
        AfxMessageBox("第二次输入的口令与第一次不符，请重新输入!");
        // Goes back to the confirmation and keeps newPswd_, so just the repeat has to be typed
        // again.
        return GoTo(2);
    }
    // A refused write raises here, before any word of success.
    members.UpdatePswd(memberID_, newPswd_, context_.ConnMember.get());
    // Reached only after the record's update returned. A member who is not logged on has no user
    // object, and the record alone changes.
    if (auto user = FindDeskUser(context_, memberID_)) user.PutPswd(newPswd_);
    AfxMessageBox("更改会员口令成功!");
    EndDialog(IDOK);
}
