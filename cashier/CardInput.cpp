#include "CardInput.h"

#include <cstdio>
#include <iostream>
#include <optional>

#include "AccountDialogs.h"
#include "CMainFrame.h"
#include "CTillornApp.h"
#include "CTillornView.h"
#include "CardMap.h"
#include "DeskEventRecord.h"
#include "MemberCommands.h"
#include "ServerRequest.h"
#include "SmallDialogs.h"
#include "clock/clock.h"
#include "common_cards/CardRecord.h"
#include "common_cards/GCardHolderRecord.h"
#include "common_net/CashierBodies.h"
#include "common_net/NetCommands.h"
#include "common_net/NetPacket.h"
#include "desk/DeskVoice.h"
#include "desk/OneCardConsole.h"
#include "ui/modal_driver.h"

namespace {

constexpr const char* kNotReleased = "对不起，请先设置服务器IP地址！";
constexpr const char* kTemporaryCard = "对不起，临时卡不能在收费点使用！";
constexpr const char* kStaffType = "工作人员";
constexpr int kMemberPasswordPrompt = 802;

std::string Format(const char* pattern, const std::string& value) {
    const int size = std::snprintf(nullptr, 0, pattern, value.c_str());
    std::string text(static_cast<std::size_t>(size), '\0');
    std::snprintf(text.data(), text.size() + 1, pattern, value.c_str());
    return text;
}

void Log(CMainFrame& frame, const std::string& number, std::int32_t operation, std::string remark) {
    DeskEventRecord record;
    record.UserID = number;
    record.EventTm = timekeeping::NowDate();
    record.Operation = operation;
    record.Amount = 0;
    record.Remark = std::move(remark);
    frame.View().AppendDeskEvent(record);
}

// The accounts without money: time-package members and staff, opened and closed by a question.
struct ZeroAccountCell {
    const char* openQuestion;
    const char* openCaption;
    const char* closeQuestion;
    const char* remark;
};
constexpr ZeroAccountCell kTimePackage{"是否建立%s包时间会员帐户？", "建立包时间会员帐户",
                                       "是否注销“%s”包时间会员帐户？", "包时间会员帐户"};
constexpr ZeroAccountCell kStaff{"是否建立%s工作人员帐户？", "建立工作人员帐户",
                                 "是否注销“%s”工作人员帐户？", "工作人员帐户"};
// A one-card card's time package is asked for with the number quoted.
constexpr ZeroAccountCell kGCardTimePackage{"是否建立“%s”包时间会员帐户？", "开户",
                                            "是否注销“%s”包时间会员帐户？", nullptr};

void RegisterOpening(CMainFrame& frame, const NumberLookup& lookup) {
    if (lookup.source == NumberSource::CardLogon) {
        SendRegistration(frame, {lookup.number, "88", lookup.cardText, {}, {}, {}, {}});
    } else if (lookup.source == NumberSource::CardAccount && lookup.holder != nullptr) {
        SendRegistration(frame, HolderRegistration(*lookup.holder));
    }
}

std::string ZeroAccountRemark(const ZeroAccountCell& cell, const NumberLookup& lookup,
                              const std::string& userType) {
    if (cell.remark != nullptr) return cell.remark;
    return userType + "，" + CardTypeName(lookup.holder != nullptr ? lookup.holder->CardType : 0);
}

// True when the account was opened.
bool OpenZeroAccount(CMainFrame& frame, const ZeroAccountCell& cell, const NumberLookup& lookup,
                     const requestbody::QueryUserReply& found, std::int16_t accountKind,
                     const std::string& password) {
    if (frame.MessageBox(Format(cell.openQuestion, lookup.number), cell.openCaption,
                         MB_YESNO | MB_ICONQUESTION) != IDYES) {
        frame.SetMessageText("开户取消！");
        return false;
    }
    requestbody::OpenAccount open;
    open.CardKind = accountKind;
    open.Password = password;
    open.UserID = lookup.number;
    open.UserType = found.UserType;
    open.LimitTmEnd = found.LimitTmEnd;
    NetPacket request(CmdOpenAccount);
    request.Put(open);
    if (!SendResultRequest(frame, CmdOpenAccount, request)) {
        frame.SetMessageText("开户取消！");
        return false;
    }
    Log(frame, lookup.number, DeskOpenAccount, ZeroAccountRemark(cell, lookup, found.UserType));
    RegisterOpening(frame, lookup);
    return true;
}

// True when the account was closed; No changes nothing.
bool CloseZeroAccount(CMainFrame& frame, const ZeroAccountCell& cell, const NumberLookup& lookup,
                      const requestbody::QueryUserReply& found) {
    if (frame.MessageBox(Format(cell.closeQuestion, lookup.number), "注销",
                         MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    requestbody::CheckOut close;
    close.UserID = lookup.number;
    NetPacket request(CmdCheckOut);
    request.Put(close);
    if (!SendResultRequest(frame, CmdCheckOut, request)) {
        frame.SetMessageText("注销取消！");
        return false;
    }
    Log(frame, lookup.number, DeskCheckOut, ZeroAccountRemark(cell, lookup, found.UserType));
    return true;
}

// Pane 0 after a normal user's dialog; a one-card card's says no number.
void SayOutcome(CMainFrame& frame, const NumberLookup& lookup, const char* done, bool ok) {
    const std::string prefix = lookup.source == NumberSource::CardAccount ? "" : lookup.number;
    frame.SetMessageText(prefix + "用户" + done + (ok ? "成功！" : "失败！"));
}

bool OpenNormalUser(CMainFrame& frame, const NumberLookup& lookup,
                    const requestbody::QueryUserReply& found) {
    bool ok = false;
    if (lookup.source == NumberSource::CardAccount && lookup.holder != nullptr) {
        COpenGCardUserDlg dialog(frame.View(), *lookup.holder, found, &frame);
        ok = dialog.DoModal() == IDOK;
    } else {
        COpenUserDlg dialog(frame.View(), lookup.number, lookup.cardKind, found, &frame);
        dialog.m_strPassword = lookup.cardPassword;
        ok = dialog.DoModal() == IDOK;
        if (ok) RegisterOpening(frame, lookup);
    }
    SayOutcome(frame, lookup, "开户", ok);
    return ok;
}

bool CheckOutNormalUser(CMainFrame& frame, const NumberLookup& lookup,
                        const requestbody::QueryUserReply& found) {
    CCheckOutDlg dialog(frame.View(), frame.Currency(), lookup.number, found, &frame);
    const bool ok = dialog.DoModal() == IDOK;
    SayOutcome(frame, lookup, "结帐", ok);
    return ok;
}

// State 1: true when an account was opened.
bool Open(CMainFrame& frame, const NumberLookup& lookup, const requestbody::QueryUserReply& found) {
    const bool typed = lookup.source == NumberSource::Typed;
    const bool gcard = lookup.source == NumberSource::CardAccount;
    if (found.UserType == kNormalUserType) return OpenNormalUser(frame, lookup, found);
    if (found.UserType == kLimitTmMemberType) {
        std::string password = lookup.cardPassword;
        if (typed && found.HasPassword && !AskMemberPassword(frame, lookup.number, &password)) {
            frame.SetMessageText("开户取消！");
            return false;
        }
        const std::int16_t kind = typed ? 6 : lookup.cardKind;
        return OpenZeroAccount(frame, gcard ? kGCardTimePackage : kTimePackage, lookup, found, kind,
                               password);
    }
    if (found.UserType == kStaffType) {
        if (gcard) {
            frame.MessageBox("一卡通卡不支持“工作人员用户”！");
            return false;
        }
        return OpenZeroAccount(frame, kStaff, lookup, found, 5, lookup.cardPassword);
    }
    // A member.
    std::string password = lookup.cardPassword;
    if (typed && found.HasPassword) {
        PlaySoundFileAsync(kMemberPasswordPrompt);
        if (!AskMemberPassword(frame, lookup.number, &password)) {
            frame.SetMessageText("取消开户！");
            return false;
        }
    }
    bool ok = false;
    if (gcard && lookup.holder != nullptr) {
        // The dialog registers the holder itself.
        COpenGCardUserDlg dialog(IDD_OPEN_GCARD_MEMBER_USER, frame.View(), *lookup.holder, found,
                                 &frame);
        ok = dialog.DoModal() == IDOK;
    } else {
        COpenUserDlg dialog(IDD_OPEN_MEMBER_USER, frame.View(), lookup.number, lookup.cardKind,
                            found, &frame);
        dialog.m_strPassword = password;
        ok = dialog.DoModal() == IDOK;
        if (ok) RegisterOpening(frame, lookup);
    }
    SayOutcome(frame, lookup, "开户", ok);
    return ok;
}

// State 2: true when the account was closed.
bool Close(CMainFrame& frame, const NumberLookup& lookup,
           const requestbody::QueryUserReply& found) {
    const bool gcard = lookup.source == NumberSource::CardAccount;
    if (found.UserType == kNormalUserType) return CheckOutNormalUser(frame, lookup, found);
    if (found.UserType == kLimitTmMemberType)
        return CloseZeroAccount(frame, gcard ? kGCardTimePackage : kTimePackage, lookup, found);
    if (found.UserType == kStaffType) {
        if (gcard) {
            frame.MessageBox("一卡通卡不支持“工作人员用户”！");
            return false;
        }
        return CloseZeroAccount(frame, kStaff, lookup, found);
    }
    CCheckOutDlg dialog(IDD_MEMBER_CHECK_OUT, frame.View(), frame.Currency(), lookup.number, found,
                        &frame);
    const bool ok = dialog.DoModal() == IDOK;
    SayOutcome(frame, lookup, "结帐", ok);
    return ok;
}

}  // namespace

bool TypedNumber::Feed(char character) {
    if (complete_) {
        buffer_.clear();
        complete_ = false;
    }
    if (character == '\b') {
        if (!buffer_.empty()) buffer_.pop_back();
    } else if (character >= '0' && character <= '9') {
        if (buffer_.size() >= 10) buffer_.erase(0, 1);
        buffer_ += character;
    } else if (character == '\r') {
        if (buffer_.size() < 3) {
            buffer_.clear();
        } else if (buffer_.size() < 10) {
            complete_ = true;
        } else {
            const auto user = cards_.UserOf(buffer_);
            if (user && !user->empty()) {
                buffer_ = *user;
                complete_ = true;
            } else {
                buffer_.clear();
            }
        }
    } else {
        buffer_.clear();
    }
    return complete_;
}

std::string CardLogonNumber(const CardRecord& card) {
    const std::string& text = card.CardNumber;
    const std::string last8 = text.size() > 8 ? text.substr(text.size() - 8) : text;
    if (card.CardKind != kStaffCardKind) return last8;
    return "999" + (last8.size() > 5 ? last8.substr(last8.size() - 5) : last8);
}

std::string CardTypeName(std::uint8_t kind) {
    switch (kind) {
        case 1:
            return "普通卡";
        case 2:
            return "学生卡";
        case 3:
            return "未成人卡";
        case 5:
            return "员工卡";
        default:
            return "临时卡";
    }
}

GCardHolderRecord HolderOfCard(const CardRecord& card) {
    GCardHolderRecord holder;
    holder.CardNumber = CardLogonNumber(card);
    holder.Password = card.CardPassword;
    holder.CertificateType = card.CertificateType;
    holder.CertificateID = card.CertificateID;
    holder.Name = card.Name;
    holder.Company = card.Company;
    holder.Country = card.Country;
    return holder;
}

std::intptr_t ServeNumber(CMainFrame& frame, const NumberLookup& lookup) {
    if (!frame.Released()) {
        frame.MessageBox(kNotReleased);
        return 0;
    }
    NetPacket request(CmdQueryUser), reply;
    request.Put(requestbody::QueryUser{lookup.number, lookup.cardKind, lookup.validity});
    std::optional<requestbody::QueryUserReply> read;
    if (ExchangeWaiting(CmdQueryUser, request, &reply) == 0) {
        try {
            read = reply.Get<requestbody::QueryUserReply>();
        } catch (const std::exception& error) {
            // A reply that cannot be read is no answer.
            std::cerr << "Tillorn: the server's reply to 39 is not readable: " << error.what()
                      << "\n";
        }
    }
    if (!read) {
        frame.MessageBox("无法与服务器连接！", "通信错误", MB_OK | MB_ICONSTOP);
        return 0;
    }
    const requestbody::QueryUserReply& found = *read;
    if (found.Refusal != 0) {
        frame.MessageBox(ResultMessage(found.Refusal), ui::kCaptionError, MB_OK | MB_ICONSTOP);
        return 0;
    }
    const bool open = found.AccountState == 2;
    switch (lookup.source) {
        case NumberSource::CardLogon:
            if (open) return 2;
            return Open(frame, lookup, found) ? 1 : 0;
        case NumberSource::CardCancel:
            if (!open) return 2;
            return Close(frame, lookup, found) ? 1 : 0;
        case NumberSource::Typed:
        case NumberSource::CardAccount:
            if (open)
                Close(frame, lookup, found);
            else
                Open(frame, lookup, found);
            return 0;
    }
    return 0;
}

std::intptr_t OnCardMessage(CMainFrame& frame, std::uintptr_t code, std::string_view bytes) {
    std::string error;
    switch (code) {
        case 5158:
        case 5159: {
            const auto card = CardRecord::FromBytes(bytes, &error);
            if (!card) break;
            frame.BringToFront();
            NumberLookup lookup;
            lookup.source = code == 5158 ? NumberSource::CardLogon : NumberSource::CardCancel;
            lookup.number = CardLogonNumber(*card);
            if (code == 5158) {
                const ReaderVerdict verdict = SwipeReaderVerdict(card->ReaderStatus);
                if (!verdict.text.empty())
                    frame.MessageBox(verdict.text, verdict.caption,
                                     MB_OK | (verdict.refused ? MB_ICONSTOP : MB_ICONEXCLAMATION));
                if (verdict.refused) return 0;
            }
            lookup.cardKind = card->CardKind;
            lookup.validity = kSwipeValidity;
            lookup.cardPassword = card->CardPassword;
            lookup.cardText = card->CardNumber;
            return ServeNumber(frame, lookup);
        }
        case 5152: {
            const auto card = GCardHolderRecord::FromMessage(bytes, &error);
            if (!card) break;
            if (!frame.Released()) {
                frame.MessageBox(kNotReleased);
                return 0;
            }
            if (card->CardType == 6) {
                frame.MessageBox(kTemporaryCard);
                return 0;
            }
            NumberLookup lookup;
            lookup.source = NumberSource::CardAccount;
            lookup.number = card->CardNumber;
            lookup.cardKind = card->CardType;
            lookup.validity = card->ValidUntil;
            lookup.cardPassword = card->Password;
            lookup.holder = &*card;
            ServeNumber(frame, lookup);
            return 0;
        }
        case 5153: {
            const auto card = GCardHolderRecord::FromMessage(bytes, &error);
            if (!card) break;
            CloseWaitCardWindow();
            if (card->CardType == 6) {
                frame.MessageBox(kTemporaryCard);
                return 1;
            }
            RunCardToMember(frame, *card);
            return 0;
        }
        case 5160: {
            const auto card = CardRecord::FromBytes(bytes, &error);
            if (!card) break;
            frame.BringToFront();
            return RunCardToMember(frame, HolderOfCard(*card)) ? 1 : 0;
        }
        default:
            return 0;
    }
    std::cerr << "Tillorn: card message " << code << " refused: " << error << "\n";
    return 0;
}
