#include "desk/MemberInfoForm.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "common_controls/ColorStatic.h"
#include "ui/list_ctrl.h"
#include "ui/modal_driver.h"

CMemberInfoFormDlg::CMemberInfoFormDlg(std::string memberID, CWnd* parent)
    : CDialog(IDD_MEMBER_INFO, parent), memberID_(std::move(memberID)) {
    SetWindowText("查看会员资料");
    auto* layout = new QVBoxLayout(Dialog());
    title_ = new CColorStatic(Dialog());
    ui::SetControlId(title_, IDC_MINFO_TITLE);
    layout->addWidget(title_);
    list_ = new CListCtrl(Dialog());
    ui::SetControlId(list_, IDC_MINFO_LIST);
    layout->addWidget(list_);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* close = new QPushButton("确定", Dialog());
    AttachButton(close, IDOK);
    row->addWidget(close);
    layout->addLayout(row);
    Dialog()->resize(380, 360);
}

BOOL CMemberInfoFormDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    title_->SetFontSize(16).SetFontBold(TRUE);
    title_->SetTextColor(RGB(255, 255, 255)).SetBkColor(RGB(120, 120, 120));
    title_->SetText(memberID_ + "会员资料");
    list_->SetExtendedStyle(LVS_EX_FULLROWSELECT);
    list_->InsertColumn(0, "会员资料项目", LVCFMT_LEFT, 91);
    list_->InsertColumn(1, "内容", LVCFMT_LEFT, 259);
    for (const auto& [label, value] : Rows()) {
        const int at = list_->InsertItem(list_->GetItemCount(), label);
        list_->SetItemText(at, 1, value);
    }
    return TRUE;
}
