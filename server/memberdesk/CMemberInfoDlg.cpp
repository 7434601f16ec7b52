#include "CMemberInfoDlg.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "CServerContext.h"
#include "DeskCalls.h"
#include "HarroletPtr.h"
#include "common_controls/ColorStatic.h"
#include "desk/DeskAmounts.h"
#include "text/ole_date.h"
#include "ui/list_ctrl.h"
#include "ui/modal_driver.h"

CMemberInfoDlg::CMemberInfoDlg(CServerContext& context, std::string memberID, CWnd* parent)
    : CDialog(IDD_MEMBER_INFO, parent), context_(context), memberID_(std::move(memberID)) {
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

BOOL CMemberInfoDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    title_->SetFontSize(16).SetFontBold(TRUE);
    title_->SetTextColor(RGB(255, 255, 255)).SetBkColor(RGB(120, 120, 120));
    title_->SetText(memberID_ + "会员资料");
    list_->SetExtendedStyle(LVS_EX_FULLROWSELECT);
    list_->InsertColumn(0, "会员资料项目", LVCFMT_LEFT, 91);
    list_->InsertColumn(1, "内容", LVCFMT_LEFT, 259);

    auto records = CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
                       .GetByMemberID(memberID_, context_.ConnMember.get());
    if (!records || records.GetRecordCount() != 1) return TRUE;
    const std::int32_t points = CreateForCall<Ibus_MemberLimitTmMPtr>(CLSID_bus_MemberLimitTmM)
                                    .GetMemberDot(memberID_, context_.ConnMember.get());
    auto text = [&](const char* name) { return TextOf(FieldOf(records, name)); };
    const com::Variant opened = FieldOf(records, "OpenDate");
    const com::Variant money = FieldOf(records, "RemainMoney");
    const std::pair<const char*, std::string> rows[] = {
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
    for (const auto& [label, value] : rows) {
        const int at = list_->InsertItem(list_->GetItemCount(), label);
        list_->SetItemText(at, 1, value);
    }
    return TRUE;
}
