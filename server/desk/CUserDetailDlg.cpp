#include "CUserDetailDlg.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QStyle>

#include <filesystem>

#include "CServerContext.h"
#include "DeskCalls.h"
#include "TessalyPtr.h"
#include "clock/clock.h"
#include "common_controls/ColorStatic.h"
#include "desk/DeskAmounts.h"
#include "text/ole_date.h"
#include "ui/list_ctrl.h"
#include "ui/modal_driver.h"
#include "ui/tree_ctrl.h"

namespace {

constexpr const char* kNoPassword = "qmtrvlqmtr";
constexpr const char* kViewNames[] = {"用户信息",       "消费金额", "使用记录",
                                      "小商品消费记录", "登记记录", "照片"};

double DateOf(const com::Variant& value) { return value.vt == VT_DATE ? value.date : 0.0; }

}  // namespace

CUserDetailDlg::CUserDetailDlg(CServerContext& context, DeskServices& services, std::string userID,
                               CWnd* parent)
    : CDialog(IDD_USER_DETAIL, parent),
      context_(context),
      services_(services),
      userID_(std::move(userID)) {
    SetWindowText("用户详细信息");
    auto* grid = new QGridLayout(Dialog());
    title_ = new CColorStatic(Dialog());
    ui::SetControlId(title_, IDC_DETAIL_TITLE);
    tree_ = new CTreeCtrl(Dialog());
    ui::SetControlId(tree_, IDC_DETAIL_TREE);
    list_ = new CListCtrl(Dialog());
    ui::SetControlId(list_, IDC_DETAIL_LIST);
    grid->addWidget(title_, 0, 0, 1, 2);
    grid->addWidget(tree_, 1, 0);
    grid->addWidget(list_, 1, 1);
    tree_->setMaximumWidth(160);
    grid->setColumnStretch(1, 1);
    Dialog()->resize(560, 320);
}

BOOL CUserDetailDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    title_->SetTextColor(RGB(255, 255, 255)).SetBkColor(RGB(120, 120, 120));
    title_->SetFontSize(16).SetFontBold(TRUE);
    const QStyle::StandardPixmap pictures[] = {
        QStyle::SP_FileDialogInfoView,     QStyle::SP_DriveHDIcon,
        QStyle::SP_FileDialogDetailedView, QStyle::SP_DirIcon,
        QStyle::SP_FileDialogContentsView, QStyle::SP_DesktopIcon};
    std::vector<QIcon> images;
    for (auto picture : pictures) images.push_back(QApplication::style()->standardIcon(picture));
    tree_->SetImageList(images);
    for (int i = 0; i < 6; ++i) {
        HTREEITEM item = tree_->InsertItem(kViewNames[i], i, i);
        tree_->SetItemData(item, static_cast<DWORD_PTR>(i));
    }
    tree_->onSelChanged = [this](HTREEITEM, HTREEITEM, UINT) { OnSelchangedTree(); };
    return TRUE;
}

void CUserDetailDlg::OnSelchangedTree() {
    HTREEITEM item = tree_->GetSelectedItem();
    if (item) ShowView(static_cast<int>(tree_->GetItemData(item)));
}

void CUserDetailDlg::ClearList() {
    LVBKIMAGE none{};
    none.ulFlags = LVBKIF_SOURCE_NONE;
    list_->SetBkImage(&none);
    list_->DeleteAllItems();
    while (list_->GetColumnCount() > 0) list_->DeleteColumn(0);
}

void CUserDetailDlg::ShowView(int index) {
    title_->SetText(" " + userID_ + " " + kViewNames[index]);
    auto user = FindDeskUser(context_, userID_);
    if (!user) return;
    const std::string userType = user.GetUserType().utf8();
    const bool staff = userType == context_.StafferUserTypeName;
    const bool normal = userType == context_.NormalUserTypeName;
    const DATE now = timekeeping::NowDate();
    if (index >= 1 && index <= 4 && staff) return;
    if (index <= 4) ClearList();
    auto money = [&](CY amount) { return desk::AmountText(context_.CurrencyUtil, amount); };
    auto row = [&](const std::string& first, const std::string& second = {}) {
        const int at = list_->InsertItem(list_->GetItemCount(), first);
        if (list_->GetColumnCount() > 1) list_->SetItemText(at, 1, second);
    };

    switch (index) {
        case 0: {
            list_->InsertColumn(0, "", LVCFMT_LEFT, 350);
            row("用户编号：" + userID_);
            row("用户类型：" + userType);
            row("使用方式：" + context_.GetUseModeName(user.GetUseMode()));
            row("开始时间：" + text::FormatDate(user.GetBeginTm(), "%Y/%m/%d %H:%M"));
            row("机器编号：" + user.GetMachineID().utf8());
            if (user.GetTimerType() == 1)
                row("定时状态：" + context_.GetTimerTypeName(1) + ",定时时间为" +
                    std::to_string(user.GetTimer()) + "分钟");
            row("登记状态：" + context_.GetRegisterStateName(user.GetRegistered()));
            const std::int16_t card = user.GetCardType();
            if (normal && card != 1 && card != 2 && card != 3) {
                // The temporary password is shown here and nowhere else.
                const std::string pswd = user.GetPswd().utf8();
                row("临时口令：" + (pswd == kNoPassword ? std::string() : pswd));
            }
            break;
        }
        case 1: {
            list_->InsertColumn(0, "项目", LVCFMT_LEFT, 105);
            list_->InsertColumn(1, "金额", LVCFMT_LEFT, 245);
            CY computer = user.CalcComputerConsume(context_.PriceStandard.get(),
                                                   UserMachineType(context_, user), now,
                                                   context_.ConnControl.get());
            const CY service = user.CalcServiceConsume(context_.ConnControl.get());
            if (normal) {
                computer = context_.CurrencyUtil.GetResultCY(
                    computer, context_.PriceStandard.GetPrecisionDegree(),
                    context_.PriceStandard.GetCarryAmount());
            } else {
                computer = services_.CalcMemberCharge(user.GetMemberDot(), userType, computer);
                computer = context_.CurrencyUtil.GetResultCY(
                    computer, context_.PriceStandard.GetPrecisionDegreeMember(),
                    context_.PriceStandard.GetCarryAmount());
            }
            row("上机费用：", money(computer));
            row("小商品费用：", money(service));
            row("消费总额：", money(CY{computer.int64 + service.int64}));
            row("现金预付款：", money(user.GetAdvPaymentCash()));
            if (!normal) row("储值金预付款：", money(user.GetAdvPaymentRsv()));
            break;
        }
        case 2: {
            const char* headings[] = {"开始时间", "使用时间", "机器编号", "使用方式", "机器类型"};
            const int widths[] = {84, 84, 70, 70, 70};
            for (int c = 0; c < 5; ++c) list_->InsertColumn(c, headings[c], LVCFMT_LEFT, widths[c]);
            auto history = CreateForCall<Idb_UseHistoryCPtr>(CLSID_db_UseHistoryC);
            history.UpdateEndTm(userID_, now, context_.ConnControl.get());
            auto records = history.ListByUserID(userID_, context_.ConnControl.get());
            for (; records && !records.GetEOF(); records.MoveNext()) {
                const DATE begin = DateOf(FieldOf(records, "BeginTm"));
                const DATE end = DateOf(FieldOf(records, "EndTm"));
                const int at = list_->InsertItem(list_->GetItemCount(),
                                                 text::FormatDate(begin, "%m/%d %H:%M"));
                list_->SetItemText(at, 1,
                                   std::to_string(desk::MinutesBetween(begin, end)) + "分钟");
                list_->SetItemText(at, 2, TextOf(FieldOf(records, "MachineID")));
                list_->SetItemText(at, 3,
                                   context_.GetUseModeName(FieldOf(records, "UseMode").iVal));
                list_->SetItemText(
                    at, 4, context_.GetMachineTypeName(FieldOf(records, "MachineType").iVal));
            }
            break;
        }
        case 3: {
            for (int c = 0; c < 3; ++c)
                list_->InsertColumn(c,
                                    c == 0   ? "商品名称"
                                    : c == 1 ? "单价"
                                             : "数量",
                                    LVCFMT_LEFT, 105);
            auto goods = CreateForCall<Idb_ServiceConsumeCPtr>(CLSID_db_ServiceConsumeC);
            auto records = goods.ListByUserID(userID_, context_.ConnControl.get());
            for (; records && !records.GetEOF(); records.MoveNext()) {
                const int at = list_->InsertItem(list_->GetItemCount(),
                                                 TextOf(FieldOf(records, "CommodityName")));
                list_->SetItemText(at, 1, money(FieldOf(records, "UnitPrice").cyVal));
                list_->SetItemText(at, 2, std::to_string(FieldOf(records, "Quantity").iVal));
            }
            break;
        }
        case 4: {
            list_->InsertColumn(0, "登记项目", LVCFMT_LEFT, 105);
            list_->InsertColumn(1, "登记信息", LVCFMT_LEFT, 245);
            auto registry = CreateForCall<Idb_RegisterInfoCPtr>(CLSID_db_RegisterInfoC);
            auto records = registry.GetByUserID(userID_, context_.ConnControl.get());
            if (!records || records.GetRecordCount() != 1) break;
            row("姓名：", TextOf(FieldOf(records, "Name")));
            row("证件类型：",
                context_.GetCertificateTypeName(TextOf(FieldOf(records, "CertificateType"))));
            row("证件编号：", TextOf(FieldOf(records, "CertificateID")));
            row("工作单位：", TextOf(FieldOf(records, "Company")));
            row("国家：", TextOf(FieldOf(records, "Country")));
            row("详细：", TextOf(FieldOf(records, "Detail")));
            break;
        }
        case 5: {
            const std::string photo = context_.ProgramFolder + "/Photos/" + userID_ + ".jpg";
            if (!std::filesystem::exists(photo)) {
                MessageBox("对不起，该会员没有照片！", "提醒", MB_OK | MB_ICONEXCLAMATION);
                break;
            }
            list_->DeleteAllItems();
            list_->SetBkImage(photo);
            break;
        }
        default:
            break;
    }
}
