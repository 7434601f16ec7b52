#include "CommodityDlgs.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

#include "CServerContext.h"
#include "DeskCalls.h"
#include "FeldspinPtr.h"
#include "TessalyPtr.h"
#include "clock/clock.h"
#include "common_controls/ColorStatic.h"
#include "desk/DeskAmounts.h"
#include "desk/DeskButtons.h"
#include "ui/data_exchange.h"
#include "ui/image_list.h"
#include "ui/list_ctrl.h"
#include "ui/modal_driver.h"
#include "ui/virtual_keys.h"

namespace {

constexpr const char* kTitle = "购买小商品";

// The price as the rows show it: two decimals, cut.
CY Shown(CY price) { return CY{price.int64 - price.int64 % 100}; }

bool IsSet(const com::Variant& value) {
    switch (value.vt) {
        case VT_BOOL:
            return value.boolVal != VARIANT_FALSE;
        case VT_I2:
            return value.iVal != 0;
        case VT_I4:
            return value.lVal != 0;
        default:
            return false;
    }
}

// The goods picture of both lists, one image list for the program's life.
CImageList* GoodsImages() {
    static CImageList* images = [] {
        auto* list = new CImageList;
        list->Create(16, 16, ILC_COLOR32, 1, 1);
        list->Add(QApplication::style()->standardIcon(QStyle::SP_FileIcon));
        return list;
    }();
    return images;
}

void Hint(CWnd& dialog, const char* text) {
    dialog.MessageBox(text, "提示", MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

CBuyCommodityDlg::CBuyCommodityDlg(CServerContext& context, std::string userType,
                                   std::int16_t paymentMode, std::string userID, CY rsvRemain,
                                   CWnd* parent)
    : CDialog(IDD_BUY_COMMODITY, parent),
      context_(context),
      userType_(std::move(userType)),
      paymentMode_(paymentMode),
      userID_(std::move(userID)),
      rsvRemain_(rsvRemain) {
    SetWindowText(kTitle);
    auto* grid = new QGridLayout(Dialog());
    grid->addWidget(new QLabel("双击或点按钮添加商品", Dialog()), 0, 0);
    candidates_ = new CListCtrl(Dialog());
    ui::SetControlId(candidates_, IDC_BUY_CANDIDATES);
    grid->addWidget(candidates_, 1, 0, 2, 1);
    auto* add = new QPushButton(">>", Dialog());
    AttachButton(add, IDC_BUY_ADD);
    grid->addWidget(add, 1, 1);
    auto* remove = new QPushButton("-", Dialog());
    AttachButton(remove, IDC_BUY_REMOVE);
    grid->addWidget(remove, 2, 1);
    bought_ = new CListCtrl(Dialog());
    ui::SetControlId(bought_, IDC_BUY_BOUGHT);
    grid->addWidget(bought_, 1, 2, 2, 1);
    auto* totalRow = new QHBoxLayout;
    totalRow->addWidget(new QLabel("总金额：", Dialog()));
    total_ = new CColorStatic(Dialog());
    ui::SetControlId(total_, IDC_BUY_TOTAL);
    total_->SetText("￥0.00");
    totalRow->addWidget(total_);
    totalRow->addStretch();
    auto* buy = new QPushButton("购买", Dialog());
    buy->setDefault(true);
    AttachButton(buy, IDOK);
    totalRow->addWidget(buy);
    auto* cancel = new QPushButton("取消", Dialog());
    AttachButton(cancel, IDCANCEL);
    totalRow->addWidget(cancel);
    grid->addLayout(totalRow, 3, 0, 1, 3);
    OnCommandId(IDC_BUY_ADD, [this] { OnAddCommodity(); });
    OnCommandId(IDC_BUY_REMOVE, [this] { OnRemoveCommodity(); });
    candidates_->onDoubleClick = [this](int) { OnAddCommodity(); };
    bought_->onKeyDown = [this](UINT key) {
        if (key == VK_DELETE) OnRemoveCommodity();
    };
}

BOOL CBuyCommodityDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    total_->SetTextColor(desk::kBannerColour).SetFontBold(FALSE);
    for (CListCtrl* list : {candidates_, bought_}) {
        list->SetExtendedStyle(LVS_EX_FULLROWSELECT);
        list->ModifyStyle(0, LVS_NOSORTHEADER);
        list->SetImageList(GoodsImages(), LVSIL_SMALL);
    }
    candidates_->ModifyStyle(0, LVS_SINGLESEL);
    candidates_->InsertColumn(0, "侯选商品", LVCFMT_LEFT, 70);
    candidates_->InsertColumn(1, "单价", LVCFMT_LEFT, 84);
    bought_->InsertColumn(0, "已购商品", LVCFMT_LEFT, 70);
    bought_->InsertColumn(1, "价格(打折后)", LVCFMT_LEFT, 84);
    // Eight rows under the headings in this font, so the dialog is never sized down to two.
    for (CListCtrl* list : {candidates_, bought_}) {
        const int row = std::max(list->fontMetrics().height(), 16) + 4;
        list->setMinimumHeight(list->header()->sizeHint().height() + 8 * row +
                               2 * list->frameWidth());
    }

    // Every good, in the order the table gives them; goods out of stock too.
    auto records = CreateForCall<Ibus_CommodityOPtr>(CLSID_bus_CommodityO)
                       .ListAll(context_.ConnCommodity.get());
    for (; records && !records.GetEOF(); records.MoveNext()) {
        const com::Variant price = FieldOf(records, "UnitPrice");
        const CY shown = Shown(price.vt == VT_CY ? price.cyVal : CY{});
        const int row = candidates_->InsertItem(candidates_->GetItemCount(),
                                                TextOf(FieldOf(records, "CommodityName")), 0);
        candidates_->SetItemText(row, 1, desk::AmountText(context_.CurrencyUtil, shown));
        candidates_->SetItemData(row, IsSet(FieldOf(records, "ChangeStock")) ? 1 : 0);
        candidatePrices_.push_back(shown);
    }
    SetWindowText(std::string(kTitle) + "\t" + userType_ + userID_ + "\t" +
                  context_.GetPaymentModeName(paymentMode_));
    return TRUE;
}

void CBuyCommodityDlg::ShowTotal() {
    total_->SetText(desk::AmountText(context_.CurrencyUtil, m_TotalMoney));
}

void CBuyCommodityDlg::OnAddCommodity() {
    const int candidate = candidates_->GetNextItem(-1, LVNI_SELECTED);
    if (candidate < 0) return Hint(*this, "请先选择候选商品！");
    CY price = candidatePrices_.at(static_cast<std::size_t>(candidate));
    // The discount of the buyer's type as given (the empty type in cash mode).
    auto discount = CreateForCall<Ibus_CommodityDiscountOPtr>(CLSID_bus_CommodityDiscountO)
                        .GetByUserType(userType_, context_.ConnCommodity.get());
    if (discount && !discount.GetEOF()) {
        const com::Variant rate = FieldOf(discount, "DiscountRate");
        const std::int64_t percent = rate.vt == VT_I2   ? rate.iVal
                                     : rate.vt == VT_I4 ? rate.lVal
                                                        : 100;
        price = CY{price.int64 * percent / 100};
    }
    // The row, the records and the total all carry the price as shown.
    price = Shown(price);
    if (paymentMode_ == 2 && m_TotalMoney.int64 + price.int64 > rsvRemain_.int64) {
        MessageBox("储值卡金额不够支付小商品费用！", "警告", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const int row =
        bought_->InsertItem(bought_->GetItemCount(), candidates_->GetItemText(candidate, 0), 0);
    bought_->SetItemText(row, 1, desk::AmountText(context_.CurrencyUtil, price));
    bought_->SetItemData(row, candidates_->GetItemData(candidate));
    boughtPrices_.push_back(price);
    m_TotalMoney.int64 += price.int64;
    ShowTotal();
}

void CBuyCommodityDlg::OnRemoveCommodity() {
    const int row = bought_->GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) return Hint(*this, "请先选择已购商品！");
    m_TotalMoney.int64 -= boughtPrices_.at(static_cast<std::size_t>(row)).int64;
    boughtPrices_.erase(boughtPrices_.begin() + row);
    bought_->DeleteItem(row);
    ShowTotal();
}

void CBuyCommodityDlg::OnOK() {
    if (bought_->GetItemCount() == 0) return Hint(*this, "请先选择购买的商品！");
    const std::string total = context_.CurrencyUtil.GetCYString(m_TotalMoney).utf8();
    std::string question;
    if (paymentMode_ == 1) {
        question = "请支付现金￥" + total + "，确定购买吗？";
    } else if (paymentMode_ == 2) {
        question = "将从储值卡中扣去金额￥" + total + "，确定购买吗？";
    } else {
        question = "金额为￥" + total + "，由" + userID_ + "用户结帐时一起支付，确定购买吗？";
    }
    if (MessageBox(question, "询问", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    EndDialog(WriteSale() ? IDOK : IDCANCEL);
}

bool CBuyCommodityDlg::WriteSale() {
    const int rows = bought_->GetItemCount();
    if (paymentMode_ == 3) {
        // The user may have checked out while the goods were chosen: no goods on a gone account.
        if (!FindDeskUser(context_, userID_)) {
            AfxMessageBox("该用户不存在！");
            return false;
        }
        auto goods = CreateForCall<Idb_ServiceConsumeCPtr>(CLSID_db_ServiceConsumeC);
        for (int row = 0; row < rows; ++row)
            goods.Add(userID_, bought_->GetItemText(row, 0), boughtPrices_[row], 1,
                      bought_->GetItemData(row) != 0 ? VARIANT_TRUE : VARIANT_FALSE,
                      context_.ConnControl.get());
        return true;
    }
    const auto& duty = context_.CurDuty;
    const auto pubTitle = duty.GetPubTitle();
    const DATE dutyDate = duty.GetDutyDate();
    const std::int32_t dutyID = duty.GetDutyID();
    const DATE now = timekeeping::NowDate();
    // One sale, one number: the second it was made.
    const auto checkOutID = static_cast<std::int32_t>(timekeeping::Now());
    auto sell = CreateForCall<Ibus_SellOPtr>(CLSID_bus_SellO);
    for (int row = 0; row < rows; ++row)
        sell.Add(checkOutID, pubTitle, dutyID, dutyDate, now, bought_->GetItemText(row, 0),
                 boughtPrices_[row], 1, paymentMode_, "",
                 bought_->GetItemData(row) != 0 ? VARIANT_TRUE : VARIANT_FALSE,
                 context_.ConnCommodity.get());
    return true;
}

CSelectUserDlg::CSelectUserDlg(CServerContext& context, CWnd* parent)
    : CDialog(IDD_SELECT_USER, parent), context_(context) {
    SetWindowText("选择用户");
    auto* layout = new QVBoxLayout(Dialog());
    layout->addWidget(new QLabel("请输入用户编号：", Dialog()));
    auto* edit = new QLineEdit(Dialog());
    edit->setMaxLength(9);
    ui::SetControlId(edit, IDC_SELECT_USER_ID);
    layout->addWidget(edit);
    AddOkCancel(*this, layout);
}

BOOL CSelectUserDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    GetDlgItem(IDC_SELECT_USER_ID)->setFocus();
    return FALSE;
}

void CSelectUserDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_SELECT_USER_ID, m_strUserID);
    DDV_MaxChars(pDX, m_strUserID, 9);
}

void CSelectUserDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    const char* refusal = nullptr;
    if (m_strUserID.size() < 3) {
        refusal = "用户编号无效，请重新输入！";
    } else if (!FindDeskUser(context_, m_strUserID)) {
        refusal = "该用户不存在，请重新输入用户编号！";
    }
    if (refusal != nullptr) {
        AfxMessageBox(refusal);
        GetDlgItem(IDC_SELECT_USER_ID)->setFocus();
        return;
    }
    EndDialog(IDOK);
}
