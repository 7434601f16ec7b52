#include "CardEvents.h"

#include <iostream>

#include "COpenMemberUserDlg.h"
#include "CServerContext.h"
#include "CardRecord.h"
#include "DeskCalls.h"
#include "DeskServices.h"
#include "HarroletPtr.h"
#include "NormalCheckOutDlgs.h"
#include "OpenNormalUserDlgs.h"
#include "TessalyPtr.h"
#include "clock/clock.h"
#include "ui/modal_driver.h"

namespace {

constexpr std::uint8_t kStafferCard = 5;
constexpr std::int16_t kRegistered = 2;
constexpr const char* kOneCardCertificate = "88";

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

}  // namespace

int CardBox(const std::string& text, const std::string& caption, unsigned style) {
    if (caption.empty()) return AfxMessageBox(text, style);
    ui::MessageBoxRequest request;
    request.text = text;
    request.caption = caption;
    request.style = style;
    return ui::ModalDriver::Current().ShowMessageBox(request);
}

bool CardAsk(const std::string& text, const std::string& caption) {
    return CardBox(text, caption, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

std::string CardText(const char* pattern, const std::string& value) {
    std::string text = pattern;
    text.replace(text.find("%s"), 2, value);
    return text;
}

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
    if (dwData != CopyDataCardLogon && dwData != CopyDataCardCancel &&
        dwData != CopyDataCardCheckOut)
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
    _RecordsetPtr member = CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
                               .GetByMemberID(id, context_.ConnMember.get());
    if (member && member.GetRecordCount() == 1) {
        const std::string memberType = TextOf(FieldOf(member, "MemberType"));
        if (memberType != context_.LimitTmUserTypeName) {
            if (COpenMemberUserDlg(context_, services_, member, memberType, 6).DoModal() == IDOK) {
                Ibus_UserCPtr user = FindDeskUser(context_, id);
                user.UpdateCardType(card.CardKind, context_.ConnControl.get());
                Register(context_, user, id, registration);
            }
            return 1;
        }
        const DATE validity = CreateForCall<Ibus_MemberLimitTmMPtr>(CLSID_bus_MemberLimitTmM)
                                  .GetValidRange(id, context_.ConnMember.get());
        const DATE now = timekeeping::NowDate();
        if (now > validity) {
            AfxMessageBox("对不起，此卡已经过期！");
            return 1;
        }
        if (!context_.IsLimitTmAllowedNow()) {
            AfxMessageBox("对不起，目前时段不允许“包时间会员”使用！");
            return 1;
        }
        if (!CardAsk(CardText("是否建立%s包时间会员帐户？", id), "建立包时间会员帐户")) return 1;
        auto users = Users(context_);
        users.AddLimitTmUser(id, memberType, now, validity, context_.ConnControl.get(),
                             context_.ConnMember.get());
        auto user = InterfaceFrom<Ibus_UserCPtr>(users.GetByUserID(id));
        user.UpdateCardType(card.CardKind, context_.ConnControl.get());
        Register(context_, user, id, registration);
        services_.AddUser(user);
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
