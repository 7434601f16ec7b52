#include "CardEvents.h"

#include <iostream>

#include "CMemberCheckOutDlg.h"
#include "COpenGCardMemberUserDlg.h"
#include "COpenGCardUserDlg.h"
#include "COpenMemberUserDlg.h"
#include "CServerContext.h"
#include "CVerifyPswdDlg.h"
#include "CardConsole.h"
#include "DeskCalls.h"
#include "DeskServices.h"
#include "HarroletPtr.h"
#include "MemberBookings.h"
#include "NewMemberDlgs.h"
#include "NormalCheckOutDlgs.h"
#include "OpenNormalUserDlgs.h"
#include "TessalyPtr.h"
#include "YarrickPtr.h"
#include "clock/clock.h"
#include "common_cards/CardRecord.h"
#include "common_cards/GCardHolderRecord.h"
#include "ui/modal_driver.h"

namespace {

constexpr std::uint8_t kStafferCard = 5;
constexpr std::int16_t kRegistered = 2;
constexpr const char* kOneCardCertificate = "88";
constexpr std::uint8_t kTempCardType = 6;
constexpr int kPromptMemberPassword = 3;

Ibus_UsersCPtr Users(CServerContext& context) {
    return InterfaceFrom<Ibus_UsersCPtr>(context.NetPub.GetUsers());
}

struct Registration {
    std::string name, certificateType, certificateID, company, country, detail;
};

void Register(CServerContext& context, Ibus_UserCPtr& user, const std::string& id,
              const Registration& r) {
    user.UpdateRegisterInfo(id, r.name, r.certificateType, r.certificateID, r.company, r.country,
                            r.detail, kRegistered, context.ConnControl.get());
}

void StorePassword(CServerContext& context, Ibus_UserCPtr& user, const std::string& id,
                   const std::string& password) {
    user.PutPswd(password);
    CreateForCall<Idb_UserPropCPtr>(CLSID_db_UserPropC)
        .UpdateLogon(id, password, "", VARIANT_FALSE, context.ConnControl.get());
}

Registration RegistrationOf(const GCardHolderRecord& card) {
    return {card.Name,    card.CertificateType, card.CertificateID,
            card.Company, card.Country,         card.Detail};
}

_RecordsetPtr MemberRow(CServerContext& context, const std::string& id) {
    return CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
        .GetByMemberID(id, context.ConnMember.get());
}

bool IsOneMember(const _RecordsetPtr& member) { return member && member.GetRecordCount() == 1; }

// The time-package account of member id; the password, when given, is the account's.
void OpenLimitTmAccount(CServerContext& context, DeskServices& services, const std::string& id,
                        const std::string& memberType, std::uint8_t cardType,
                        const Registration& registration, const char* expired,
                        const std::string* password) {
    const DATE validity = CreateForCall<Ibus_MemberLimitTmMPtr>(CLSID_bus_MemberLimitTmM)
                              .GetValidRange(id, context.ConnMember.get());
    const DATE now = timekeeping::NowDate();
    if (now > validity) {
        AfxMessageBox(expired);
        return;
    }
    if (!context.IsLimitTmAllowedNow()) {
        AfxMessageBox("对不起，目前时段不允许“包时间会员”使用！");
        return;
    }
    if (!CardAsk(CardText("是否建立%s包时间会员帐户？", id), "建立包时间会员帐户")) return;
    auto users = Users(context);
    users.AddLimitTmUser(id, memberType, now, validity, context.ConnControl.get(),
                         context.ConnMember.get());
    auto user = InterfaceFrom<Ibus_UserCPtr>(users.GetByUserID(id));
    if (password) StorePassword(context, user, id, *password);
    user.UpdateCardType(cardType, context.ConnControl.get());
    Register(context, user, id, registration);
    services.AddUser(user);
}

// The holder's record a swipe or an identity card gives a new member; each text cut to its slot.
GCardHolderRecord MemberCardRecord(CServerContext& context, const CardRecord& card,
                                   const std::string& id) {
    GCardHolderRecord record;
    record.CardNumber = id;
    record.Password = card.CardPassword;
    record.CertificateType = kOneCardCertificate;
    record.CertificateID = card.CardNumber;
    record.Detail = context.GetCardTypeName(card.CardKind);
    return GCardHolderRecord::FromBytes(record.ToBytes());
}

}  // namespace

void OpenStafferAccount(CServerContext& context, DeskServices& services, const std::string& id) {
    if (!CardAsk(CardText("是否建立%s工作人员帐户？", id), "建立工作人员帐户")) return;
    auto users = Users(context);
    users.AddStafferUser(id, context.StafferUserTypeName, timekeeping::NowDate(),
                         context.ConnControl.get());
    auto user = InterfaceFrom<Ibus_UserCPtr>(users.GetByUserID(id));
    user.UpdateCardType(kStafferCard, context.ConnControl.get());
    services.AddUser(user);
}

void CloseZeroAccount(CServerContext& context, DeskServices& services, const std::string& id,
                      bool staffer) {
    const bool yes = staffer
                         ? CardAsk(CardText("是否注销%s工作人员帐户？", id), "注销工作人员帐户")
                         : CardAsk(CardText("是否注销%s包时间会员帐户？", id), "包时间会员帐户");
    if (!yes) return;
    Ibus_UserCPtr user = FindDeskUser(context, id);
    if (!user) return;
    WithUserEvents(services, user, [&] {
        user.Payment(context.CurDuty.get(), context.ConnControl.get(), context.ConnBusiness.get(),
                     context.ConnCommodity.get(), context.ConnMember.get(), CY{0}, CY{0}, CY{0},
                     CY{0}, CY{0}, CY{0}, CY{0}, CY{0});
    });
    Users(context).Remove(id);
}

CCardEvents::CCardEvents(CServerContext& context, DeskServices& services, CardEventHooks hooks)
    : context_(context), services_(services), hooks_(std::move(hooks)) {}

std::intptr_t CCardEvents::OnCopyData(std::uintptr_t dwData, std::string_view bytes) {
    if (context_.GCard.GetIsGCard() == 0) {
        AfxMessageBox("对不起，请先安装一卡通升级包！");
        return 0;
    }
    if (dwData == CopyDataCardAccount || dwData == CopyDataCardToMember)
        return OnCardHolderMessage(dwData, bytes);
    if (dwData != CopyDataCardLogon && dwData != CopyDataCardCancel &&
        dwData != CopyDataMemberCard && dwData != CopyDataCardCheckOut &&
        dwData != CopyDataCardOpenMember)
        return 0;
    std::string error;
    const std::optional<CardRecord> card = CardRecord::FromBytes(bytes, &error);
    if (!card) {
        std::cerr << "Corvala: card message " << dwData << " refused: " << error << "\n";
        return 0;
    }
    if (hooks_.bringToFront) hooks_.bringToFront();
    switch (dwData) {
        case CopyDataCardLogon:
            return OnCardLogon(*card, card->SwipeUserID(), false);
        case CopyDataCardCancel:
            return OnCardCancel(card->SwipeUserID());
        case CopyDataMemberCard:
            return OnMemberCard(*card, card->SwipeUserID()) ? 1 : 0;
        case CopyDataCardOpenMember:
            return OnMemberCard(*card, card->IdentityUserID()) ? 1 : 0;
        default: {
            const std::string id = card->IdentityUserID();
            if (Ibus_UserCPtr user = FindDeskUser(context_, id)) {
                const ReaderVerdict verdict = IdentityReaderVerdict(card->ReaderStatus);
                if (!verdict.text.empty())
                    CardBox(verdict.text, verdict.caption, verdict.refused ? MB_ICONSTOP : MB_OK);
                if (verdict.refused) return 0;
                const std::string userType = user.GetUserType().utf8();
                if (CheckOut(id, userType) && userType == context_.NormalUserTypeName &&
                    hooks_.revTempID)
                    hooks_.revTempID(id);
                return 1;
            }
            return OnCardLogon(*card, id, true);
        }
    }
}

std::intptr_t CCardEvents::OnCardHolderMessage(std::uintptr_t dwData, std::string_view bytes) {
    std::string error;
    const std::optional<GCardHolderRecord> card = GCardHolderRecord::FromMessage(bytes, &error);
    if (!card) {
        std::cerr << "Corvala: card message " << dwData << " refused: " << error << "\n";
        return 0;
    }
    if (dwData == CopyDataCardAccount)
        OnCardAccount(*card);
    else
        OnCardToMember(*card);
    return 0;
}

bool CCardEvents::CheckCardAdmission(const GCardHolderRecord& card, std::string& text) {
    if (timekeeping::NowDate() > card.ValidUntil) {
        text = "卡有效期已过，请重新申请办理！";
        return true;
    }
    if (context_.GCard.IsAllowed(card.CardType, 0, context_.Holiday, 0.0, 0) == 0) {
        text = CardText("当前时段不允许“%s”用户使用", context_.GetCardTypeName(card.CardType));
        return true;
    }
    return false;
}

void CCardEvents::OnCardAccount(const GCardHolderRecord& card) {
    std::string refusal;
    if (CheckCardAdmission(card, refusal)) {
        CardBox(refusal, "登录限制", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const std::string& id = card.CardNumber;
    _RecordsetPtr member = MemberRow(context_, id);
    Ibus_UserCPtr user = FindDeskUser(context_, id);
    if (IsOneMember(member)) {
        if (user) {
            if (hooks_.memberCheckOut) hooks_.memberCheckOut(id);
            return;
        }
        if (card.CardType == kTempCardType) {
            AfxMessageBox("对不起，临时卡用户不能作为会员开户！");
            return;
        }
        const std::string memberType = TextOf(FieldOf(member, "MemberType"));
        if (memberType == context_.LimitTmUserTypeName) {
            OpenLimitTmAccount(context_, services_, id, memberType, card.CardType,
                               RegistrationOf(card), "对不起，包时间会员已经过期！",
                               &card.Password);
            return;
        }
        if (COpenGCardMemberUserDlg(context_, services_, member, card).DoModal() == IDOK)
            if (Ibus_UserCPtr opened = FindDeskUser(context_, id))
                StorePassword(context_, opened, id, card.Password);
        return;
    }
    if (user) {
        const std::string userType = user.GetUserType().utf8();
        if (userType == context_.NormalUserTypeName)
            CNormalCheckOutDlg(context_, services_, id).DoModal();
        else if (userType == context_.StafferUserTypeName)
            CloseZeroAccount(context_, services_, id, true);
        return;
    }
    if (card.CardType == kTempCardType) {
        COpenNormalUserDlg(context_, services_, id, 2, kTempCardType).DoModal();
        return;
    }
    if (IsStaffNumber(id)) {
        OpenStafferAccount(context_, services_, id);
        return;
    }
    if (COpenGCardUserDlg(context_, services_, card, 2).DoModal() == IDOK)
        if (Ibus_UserCPtr opened = FindDeskUser(context_, id))
            StorePassword(context_, opened, id, card.Password);
}

void CCardEvents::OnCardToMember(const GCardHolderRecord& card) {
    CloseWaitCardWindow();
    if (card.CardType == kTempCardType) {
        AfxMessageBox("临时卡用户不能加为会员！");
        return;
    }
    BookNewMember(card);
}

bool CCardEvents::OnMemberCard(const CardRecord& card, const std::string& id) {
    return BookNewMember(MemberCardRecord(context_, card, id));
}

bool CCardEvents::BookNewMember(const GCardHolderRecord& card) {
    const std::string& id = card.CardNumber;
    _RecordsetPtr existing =
        CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
            .ListByQuery(id, "", "", "", "", "", "", "", context_.ConnMember.get());
    if (existing && existing.GetRecordCount() > 0) {
        AfxMessageBox(CardText("%s会员已经存在！", id));
        return false;
    }
    if (CVerifyPswdDlg(kPromptMemberPassword, card.Password).DoModal() != IDOK) return false;
    CNewMemberDlg dialog(context_, card);
    if (dialog.DoModal() != IDOK) return false;
    const MemberRecord& m = dialog.m_Record;
    // (3) The deposit alone, no bonus; the income type 4 whatever the member type.
    const CY deposit = m.Deposit;
    if (!MoneyStep("会员开户失败！", [&] { AddMember(context_, m, deposit); })) return false;
    const DutyStamp stamp = ReadDutyStamp(context_);
    DutyStamp opened = stamp;  // the history's time is the opening's
    opened.now = m.OpenDate;
    BookMemberHistory(context_, opened, m.MemberID, MemberEventOpened, deposit);
    if (!MoneyStep("会员已开户，但现金收入没有记入！", [&] {
            BookCashIncome(context_, stamp, IncomeMemberStoredValue, m.MemberID, m.MemberType,
                           deposit);
        }))
        return false;
    BookRsvSale(context_, stamp, m.MemberID, RsvSaleOpening, deposit);
    if (m.MemberType == context_.LimitTmUserTypeName)
        BookTimePackage(context_, stamp, m.MemberID, dialog.m_ValidDate);
    else if (hooks_.addOpeningDot)
        hooks_.addOpeningDot(m.MemberID, deposit);
    if (hooks_.setStatusText) hooks_.setStatusText("会员开户完成！");
    SpeakDeskAmount(context_, services_, deposit);
    AfxMessageBox("会员开户完成！");
    return true;
}

bool CCardEvents::CheckOut(const std::string& id, const std::string& userType) {
    if (userType == context_.NormalUserTypeName)
        return CNormalCheckOutDlg(context_, services_, id).DoModal() == IDOK;
    if (userType == context_.StafferUserTypeName || userType == context_.LimitTmUserTypeName)
        CloseZeroAccount(context_, services_, id, userType == context_.StafferUserTypeName);
    else if (hooks_.memberCheckOut)
        hooks_.memberCheckOut(id);
    return false;
}

std::intptr_t CCardEvents::OnCardCancel(const std::string& id) {
    Ibus_UserCPtr user = FindDeskUser(context_, id);
    if (!user) return 2;
    CheckOut(id, user.GetUserType().utf8());
    return 1;
}

std::intptr_t CCardEvents::OnCardLogon(const CardRecord& card, const std::string& id,
                                       bool identity) {
    const ReaderVerdict verdict =
        identity ? IdentityReaderVerdict(card.ReaderStatus) : SwipeReaderVerdict(card.ReaderStatus);
    if (!verdict.text.empty())
        CardBox(verdict.text, verdict.caption, verdict.refused ? MB_ICONSTOP : MB_OK);
    if (verdict.refused) return 0;
    if (!identity && FindDeskUser(context_, id)) return 2;
    if (context_.GCard.IsAllowed(0, 0, 0, 0.0, 0) == 0) {
        CardBox("对不起，按国家规定，当前时段不允许营业！", "用户限制", MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    const Registration registration =
        identity ? Registration{card.Name,    card.CertificateType, card.CertificateID,
                                card.Company, card.Country,         card.CardNumber}
                 : Registration{"", kOneCardCertificate, card.CardNumber, "", "", ""};
    _RecordsetPtr member = MemberRow(context_, id);
    if (IsOneMember(member)) {
        const std::string memberType = TextOf(FieldOf(member, "MemberType"));
        if (memberType != context_.LimitTmUserTypeName) {
            if (COpenMemberUserDlg(context_, services_, member, memberType, 6).DoModal() == IDOK) {
                Ibus_UserCPtr user = FindDeskUser(context_, id);
                user.UpdateCardType(card.CardKind, context_.ConnControl.get());
                Register(context_, user, id, registration);
            }
            return 1;
        }
        OpenLimitTmAccount(context_, services_, id, memberType, card.CardKind, registration,
                           "对不起，此卡已经过期！", nullptr);
        return 1;
    }
    if (IsStaffNumber(id)) {
        OpenStafferAccount(context_, services_, id);
        return 1;
    }
    if (COpenNormalUserDlg(context_, services_, id, 2, card.CardKind).DoModal() == IDOK) {
        Ibus_UserCPtr user = FindDeskUser(context_, id);
        StorePassword(context_, user, id, card.CardPassword);
        Register(context_, user, id, registration);
        services_.RefreshUser(id);
    }
    return 1;
}
