/*
 * Gathers several ordinary users into one bill and then charges them one after another. Keys pass
 * through PreTranslateKey into FeedChar, which builds a number and hands it to AddUser, where the
 * amounts are worked out and fixed in an Entry. entries_ owns the entries, while the list rows
 * carry plain pointers to them, so a row and its entry must be removed together and both stay in
 * the same order. OnCheckOut depends on that order, as it works from the front of both.
 */
#include "CMultiCheckOutDlg.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>

#include <iostream>

#include "CServerContext.h"
#include "CUserDetailDlg.h"
#include "DeskCalls.h"
#include "PaymentDialogs.h"
#include "clock/clock.h"
#include "common_controls/ColorStatic.h"
#include "desk/DeskAmounts.h"
#include "ui/image_list.h"
#include "ui/list_ctrl.h"
#include "ui/modal_driver.h"

namespace {

constexpr const char* kCaption = "多人结帐  划卡或键盘输入结帐用户编号，双击修改实际收费";
// A full buffer of ten digits is looked up as a card number; three to nine digits are taken as the
// user number itself.
constexpr std::size_t kBufferSize = 10;

}  // namespace

CMultiCheckOutDlg::CMultiCheckOutDlg(CServerContext& context, DeskServices& services, CWnd* parent)
    : CDialog(IDD_MULTI_CHECK_OUT, parent), context_(context), services_(services) {
    SetWindowText(kCaption);
    auto* layout = new QVBoxLayout(Dialog());
    list_ = new CListCtrl(Dialog());
    ui::SetControlId(list_, IDC_MULTI_LIST);
    layout->addWidget(list_);
    auto* totals = new QGridLayout;
    const UINT ids[] = {IDC_MULTI_TOTAL_LABEL, IDC_MULTI_TOTAL, IDC_MULTI_FACT_LABEL,
                        IDC_MULTI_FACT_TOTAL};
    for (int i = 0; i < 4; ++i) {
        labels_[i] = new CColorStatic(Dialog());
        ui::SetControlId(labels_[i], ids[i]);
        // Fills a grid of two columns, label then amount: index 3 lands in row 1, column 1.
        // RefreshTotals relies on this order of labels_.
        totals->addWidget(labels_[i], i / 2, i % 2);
    }
    layout->addLayout(totals);
    auto* row = new QHBoxLayout;
    for (const auto& [text, id] : {std::pair<const char*, UINT>{"结帐(&P)", IDC_MULTI_CHECK_OUT},
                                   {"更改实收(&F)", IDC_MULTI_CHANGE_FACT},
                                   {"详细(&D)", IDC_MULTI_DETAIL},
                                   {"删除用户(&R)", IDC_MULTI_DELETE},
                                   {"取消", IDCANCEL}}) {
        auto* button = new QPushButton(text, Dialog());
        // Push buttons in a Qt dialog are auto-default unless told otherwise, and a focused one
        // would then take Return from the hidden default button.
        button->setAutoDefault(false);
        AttachButton(button, id);
        row->addWidget(button);
    }
    // The default button is there for Return and the focus; the operator never sees it.
    auto* hidden = new QPushButton("", Dialog());
    AttachButton(hidden, IDOK);
    hidden->setDefault(true);
    hidden->setFixedSize(0, 0);
    row->addWidget(hidden);
    layout->addLayout(row);
    Dialog()->resize(460, 320);

    OnCommandId(IDC_MULTI_CHECK_OUT, [this] { OnCheckOut(); });
    OnCommandId(IDC_MULTI_CHANGE_FACT, [this] { OnChangeFact(); });
    OnCommandId(IDC_MULTI_DETAIL, [this] { OnDetail(); });
    OnCommandId(IDC_MULTI_DELETE, [this] { OnDelete(); });
    // Return reaches the buffer, never the hidden button.
    OnCommandId(IDOK, [] {});
    list_->onDoubleClick = [this](int row) {
        // A negative row stands for no item, and EntryOf must not be asked for it.
        if (row >= 0) ChangeFact(row);
    };
}

BOOL CMultiCheckOutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    for (CColorStatic* label : labels_) label->SetTextColor(desk::kBannerColour);
    list_->SetExtendedStyle(LVS_EX_FULLROWSELECT);
    list_->InsertColumn(0, "用户编号", LVCFMT_LEFT, 77);
    list_->InsertColumn(1, "付款/找零", LVCFMT_LEFT, 126);
    list_->InsertColumn(2, "实际付款/找零", LVCFMT_LEFT, 140);
    buffer_.clear();
    completed_ = false;
    return TRUE;
}

// TRUE means the key has been used up here. Key releases, and keys that give no printable text
// such as the arrows, Tab and Escape, go on to the normal handling.
BOOL CMultiCheckOutDlg::PreTranslateKey(QKeyEvent* event) {
    if (event->type() != QEvent::KeyPress) return FALSE;
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        FeedChar('\r');
        return TRUE;
    }
    if (key == Qt::Key_Backspace) {
        GetDlgItem(IDOK)->setFocus();
        FeedChar('\b');
        return TRUE;
    }
    const QString typed = event->text();
    if (typed.isEmpty() || !typed.at(0).isPrint()) return FALSE;
    GetDlgItem(IDOK)->setFocus();
    const QChar first = typed.at(0);
    // Only the digits count; any other character clears the buffer all the same.
    FeedChar(first.unicode() < 0x80 ? static_cast<char>(first.unicode()) : '?');
    return TRUE;
}

// Works as a small state machine over buffer_ and completed_. Digits collect, Backspace removes
// one, Return tries to complete a number, and any other character starts over.
void CMultiCheckOutDlg::FeedChar(char character) {
    // An accepted number stays in the caption until the next key, which begins a fresh one.
    // Backspace at that point empties the whole buffer instead of removing one digit.
    if (completed_) {
        buffer_.clear();
        completed_ = false;
    }
    std::string number;
    if (character == '\b') {
        if (!buffer_.empty()) buffer_.pop_back();
    } else if (character >= '0' && character <= '9') {
        // Drops the oldest digit so that the last ten remain: 1234567890 followed by 1 becomes
        // 2345678901.
        if (buffer_.size() >= kBufferSize) buffer_.erase(0, 1);
        buffer_ += character;
    } else if (character == '\r') {
        // Return with 123 gives user number 123, while ten digits go through the code reader's
        // lookup. Fewer than three digits, or a card without a user number, empty the buffer and
        // add nobody.
        if (buffer_.size() >= 3 && buffer_.size() <= 9) {
            number = buffer_;
        } else if (buffer_.size() == kBufferSize) {
            number = context_.CodeReader.GetCodeByProxID(buffer_).utf8();
            if (number.empty()) buffer_.clear();
        } else {
            buffer_.clear();
        }
        completed_ = !number.empty();
    } else {
        buffer_.clear();
    }
    // Shown before AddUser runs, since AddUser may open a message box and the caption should
    // already hold the number it is about.
    ShowCaption();
    if (!number.empty()) {
        AddUser(number);
        ShowCaption();
    }
}

void CMultiCheckOutDlg::ShowCaption() { SetWindowText("多人结帐   正在输入：" + buffer_); }

// Accepts a user who is logged on, of the ordinary type and not yet in the list. A refusal leaves
// the list and the totals untouched.
void CMultiCheckOutDlg::AddUser(const std::string& userID) {
    auto user = FindDeskUser(context_, userID);
    if (!user) {
        AfxMessageBox("此用户不存在！");
        return;
    }
    if (user.GetUserType().utf8() != context_.NormalUserTypeName) {
        AfxMessageBox("只有“普通用户”才能参与多人结帐！");
        return;
    }
    for (int row = 0; row < list_->GetItemCount(); ++row) {
        if (list_->GetItemText(row, 0) == userID) {
            AfxMessageBox("此用户已经加入！");
            return;
        }
    }
    auto entry = std::make_unique<Entry>();
    // The computer time is priced up to this moment and stored. OnCheckOut charges the stored
    // figures, so time that passes while the dialog stays open does not change the bill.
    const CY computer =
        user.CalcComputerConsume(context_.PriceStandard.get(), UserMachineType(context_, user),
                                 timekeeping::NowDate(), context_.ConnControl.get());
    // The rounded figure, not the raw one, goes into CalcPayment and later into Payment, so the
    // amount shown and the amount charged agree.
    entry->computer =
        context_.CurrencyUtil.GetResultCY(computer, context_.PriceStandard.GetPrecisionDegree(),
                                          context_.PriceStandard.GetCarryAmount());
    entry->service = user.CalcServiceConsume(context_.ConnControl.get());
    entry->payment = PaymentDataOf(user.CalcPayment(0, entry->computer, entry->service, CY{0}));
    entry->cashPay = entry->payment.GetCashPay();
    entry->cashIncome = entry->payment.GetCashIncome();
    // The actual payment starts equal to the cash due and differs only after ChangeFact.
    entry->factPay = entry->cashPay;
    entry->userID = userID;
    // Kept so that OnCheckOut can tell whether the number still belongs to this same account.
    entry->user = user;

    const auto due = desk::PayOrChange(entry->cashPay);
    const int row = list_->InsertItem(list_->GetItemCount(), userID);
    list_->topLevelItem(row)->setIcon(0, QApplication::style()->standardIcon(QStyle::SP_FileIcon));
    list_->SetItemText(row, 1,
                       std::string(due.change ? "找零：" : "付款：") +
                           desk::AmountText(context_.CurrencyUtil, due.amount));
    // Moving the unique_ptr into entries_ below does not move the Entry, so this address stays
    // valid. It must be set before ShowFact, which finds the entry through the row.
    list_->SetItemData(row, reinterpret_cast<DWORD_PTR>(entry.get()));
    entries_.push_back(std::move(entry));
    ShowFact(row);
    RefreshTotals();
}

// The row must exist, and the pointer lasts only as long as entries_ holds the entry.
CMultiCheckOutDlg::Entry* CMultiCheckOutDlg::EntryOf(int row) const {
    return reinterpret_cast<Entry*>(list_->GetItemData(row));
}

void CMultiCheckOutDlg::ShowFact(int row) {
    const auto fact = desk::PayOrChange(EntryOf(row)->factPay);
    list_->SetItemText(row, 2,
                       std::string(fact.change ? "实际找零：" : "实际付款：") +
                           desk::AmountText(context_.CurrencyUtil, fact.amount));
}

// Sums from scratch on each call, so it suits additions, changes and removals alike. The amounts
// are signed: 30 and -10 total 20. Each call also speaks the total due, not the total of the
// actual payments.
void CMultiCheckOutDlg::RefreshTotals() {
    std::int64_t total = 0, fact = 0;
    for (const auto& entry : entries_) {
        total += entry->cashPay.int64;
        fact += entry->factPay.int64;
    }
    SpeakDeskAmount(context_, services_, CY{total});
    const auto shownTotal = desk::PayOrChange(CY{total});
    const COLORREF totalColour = shownTotal.change ? desk::kChangeColour : desk::kBannerColour;
    labels_[0]->SetText(shownTotal.change ? "找零总额：" : "付款总额：").SetTextColor(totalColour);
    labels_[1]
        ->SetText(desk::AmountText(context_.CurrencyUtil, shownTotal.amount))
        .SetTextColor(totalColour);
    const auto shownFact = desk::PayOrChange(CY{fact});
    const COLORREF factColour = shownFact.change ? desk::kChangeColour : desk::kBannerColour;
    labels_[2]
        ->SetText(shownFact.change ? "实际找零总额：" : "实际付款总额：")
        .SetTextColor(factColour);
    labels_[3]
        ->SetText(desk::AmountText(context_.CurrencyUtil, shownFact.amount))
        .SetTextColor(factColour);
}

void CMultiCheckOutDlg::ChangeFact(int row) {
    // Tested here as well as in OnChangeFact, because a double-click on a row arrives directly.
    if (context_.ChangeFactPay == 0) {
        AfxMessageBox("不允许修改实收款！");
        return;
    }
    Entry* entry = EntryOf(row);
    CFactPayDlg fact(context_.CurrencyUtil, entry->factPay, this);
    if (fact.DoModal() != IDOK) return;
    // cashPay keeps the calculated amount. Payment later receives both, the amount due and the
    // amount actually taken.
    entry->factPay = fact.m_cyResult;
    ShowFact(row);
    RefreshTotals();
}

void CMultiCheckOutDlg::OnChangeFact() {
    if (context_.ChangeFactPay == 0) {
        AfxMessageBox("不允许修改实收款！");
        return;
    }
    const int row = list_->GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) {
        AfxMessageBox("请先选择用户！");
        return;
    }
    ChangeFact(row);
}

void CMultiCheckOutDlg::OnDelete() {
    const int row = list_->GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) {
        AfxMessageBox("请先选择删除的用户！");
        return;
    }
    if (MessageBox("真的删除吗？", "警告", MB_YESNO | MB_ICONEXCLAMATION) != IDYES) return;
    // Fetched before the row goes, because the pointer is stored in the row. The row is deleted
    // before the entry, so no row ever points to a freed one.
    Entry* entry = EntryOf(row);
    list_->DeleteItem(row);
    entries_.remove_if([entry](const auto& e) { return e.get() == entry; });
    RefreshTotals();
}

void CMultiCheckOutDlg::OnDetail() {
    const int row = list_->GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) {
        AfxMessageBox("请先选择用户！");
        return;
    }
    CUserDetailDlg detail(context_, services_, EntryOf(row)->userID, this);
    detail.DoModal();
}

// Each user is finished completely before the next begins. If the second of three fails, the first
// is already charged and gone from the list, and the second and third stay, so another press
// resumes with the second.
void CMultiCheckOutDlg::OnCheckOut() {
    auto users = InterfaceFrom<Ibus_UsersCPtr>(context_.NetPub.GetUsers());
    while (!entries_.empty()) {
        Entry& entry = *entries_.front();
        auto user = InterfaceFrom<Ibus_UserCPtr>(users.GetByUserID(entry.userID));
        // A user who left, or whose number now belongs to another account, is not charged.
        if (user && user.get() == entry.user.get()) {
            try {
                WithUserEvents(services_, user, [&] {
                    user.Payment(context_.CurDuty.get(), context_.ConnControl.get(),
                                 context_.ConnBusiness.get(), context_.ConnCommodity.get(),
                                 context_.ConnMember.get(), entry.cashIncome, CY{0}, CY{0},
                                 entry.computer, entry.service, CY{0}, entry.cashPay,
                                 entry.factPay);
                });
            } catch (const com::ComError& error) {
                // The stream goes back to decimal at the end, or later numbers written to cerr
                // would appear in hexadecimal.
                std::cerr << "Corvala: the check-out of user " << entry.userID << " failed (0x"
                          << std::hex << static_cast<unsigned long>(error.Error()) << std::dec
                          << ")\n";
                // The users charged before the failure have left entries_, so the totals now cover
                // only those still open.
                RefreshTotals();
                AfxMessageBox("用户“" + entry.userID + "”结帐失败，该用户和其后的用户没有结帐！",
                              MB_OK | MB_ICONSTOP);
                return;
            }
            // Comes after Payment has returned, so a user whose payment failed stays logged on.
            users.Remove(entry.userID);
        }
        // Reached for a skipped user too, whose row disappears without a charge. The row goes
        // first because it points into the entry that pop_front destroys.
        list_->DeleteItem(0);
        entries_.pop_front();
    }
    // Reached once no entry is left. With an empty list from the start the loop does not run, and
    // the dialog simply closes.
    EndDialog(IDOK);
}
