#include "CodeReaderDesk.h"

#include "CMemberCheckOutDlg.h"
#include "COpenMemberUserDlg.h"
#include "CServerContext.h"
#include "CVerifyPswdDlg.h"
#include "CardConsole.h"
#include "CardEvents.h"
#include "DeskCalls.h"
#include "DeskFrame.h"
#include "DeskServices.h"
#include "HarroletPtr.h"
#include "MemberBookings.h"
#include "MemberRsvDlgs.h"
#include "NormalCheckOutDlgs.h"
#include "OpenNormalUserDlgs.h"
#include "Workers.h"
#include "clock/clock.h"
#include "com/ptr.h"
#include "common_cards/CardRecord.h"
#include "common_controls/LabelControl.h"
#include "common_controls/ToolTipStatusBar.h"
#include "common_members/CMemberDotRule.h"
#include "common_members/CRsvLargressList.h"
#include "namewick/namewick.h"
#include "ui/modal_driver.h"
#include "ui/top_level_errors.h"

namespace {

constexpr int kSoundMemberPassword = 802;
constexpr int kPromptMemberPassword = 3;

void Refuse(const std::string& text, const std::string& caption) {
    CardBox(text, caption, MB_OK | MB_ICONEXCLAMATION);
}

Ibus_UsersCPtr Users(CServerContext& context) {
    return InterfaceFrom<Ibus_UsersCPtr>(context.NetPub.GetUsers());
}

_RecordsetPtr MemberRow(CServerContext& context, const std::string& code) {
    return CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
        .GetByMemberID(code, context.ConnMember.get());
}

CY MoneyOf(const com::Variant& value) { return value.vt == VT_CY ? value.cyVal : CY{0}; }

}  // namespace

CCodeReaderDesk::CCodeReaderDesk(CServerContext& context, DeskServices& services,
                                 CRsvLargressList& bonuses, CMemberDotRule& dotRule,
                                 CodeReaderDeskHooks hooks)
    : context_(context),
      services_(services),
      bonuses_(bonuses),
      dotRule_(dotRule),
      hooks_(std::move(hooks)) {}

void CCodeReaderDesk::OnRefresh(const std::string& buffer) {
    if (hooks_.setCaption) hooks_.setCaption(buffer.empty() ? "直接划卡..." : buffer);
}

void CCodeReaderDesk::OnNormalUserCmd(const std::string& code, std::int16_t useMode) {
    if (Ibus_UserCPtr user = FindDeskUser(context_, code)) {
        CloseOpenAccount(code, user.GetUserType().utf8());
        return;
    }
    if (context_.GCard.IsAllowed(0, 0, 0, 0.0, 0) == 0) {
        Refuse("对不起，按国家规定，当前时段不允许营业！", "用户限制");
        return;
    }
    _RecordsetPtr member = MemberRow(context_, code);
    if (member && member.GetRecordCount() == 1)
        OpenMember(code, member);
    else
        OpenNotMember(code, useMode);
}

void CCodeReaderDesk::CloseOpenAccount(const std::string& code, const std::string& userType) {
    if (userType == context_.NormalUserTypeName) {
        CNormalCheckOutDlg(context_, services_, code).DoModal();
        return;
    }
    const bool staffer = userType == context_.StafferUserTypeName;
    if (!staffer && userType != context_.LimitTmUserTypeName) {
        if (hooks_.memberCheckOut) hooks_.memberCheckOut(code);
        return;
    }
    CloseZeroAccount(context_, services_, code, staffer);
}

bool CCodeReaderDesk::AskMemberPassword(const std::string& password) {
    PlaySoundFileAsync(kSoundMemberPassword);
    return CVerifyPswdDlg(kPromptMemberPassword, password).DoModal() == IDOK;
}

void CCodeReaderDesk::OpenMember(const std::string& code, _RecordsetPtr member) {
    if (context_.GCard.GetAllowNewByKey() == 0) {
        Refuse("对不起，会员用户必须使用一卡通！", "使用限制");
        return;
    }
    const std::string password = TextOf(FieldOf(member, "Pswd"));
    const CY remain = MoneyOf(FieldOf(member, "RemainMoney"));
    const std::string memberType = TextOf(FieldOf(member, "MemberType"));
    if (memberType == context_.LimitTmUserTypeName) {
        const DATE validity = CreateForCall<Ibus_MemberLimitTmMPtr>(CLSID_bus_MemberLimitTmM)
                                  .GetValidRange(code, context_.ConnMember.get());
        const DATE now = timekeeping::NowDate();
        if (now > validity) {
            AfxMessageBox("对不起，此卡已经过期！");
            return;
        }
        if (!context_.IsLimitTmAllowedNow()) {
            AfxMessageBox("对不起，目前时段不允许“包时间会员”使用！");
            return;
        }
        if (!password.empty() && !AskMemberPassword(password)) return;
        if (!CardAsk(CardText("是否建立%s包时间会员帐户？", code), "建立包时间会员帐户")) return;
        auto users = Users(context_);
        users.AddLimitTmUser(code, memberType, now, validity, context_.ConnControl.get(),
                             context_.ConnMember.get());
        services_.AddUser(InterfaceFrom<Ibus_UserCPtr>(users.GetByUserID(code)));
        return;
    }
    if (remain.int64 < context_.RemaindAddRsv.int64 &&
        CardAsk("金额快用完了，是否立即充值？", "提示") && hooks_.addStoredValue) {
        if (const std::optional<CY> amount = hooks_.addStoredValue(code, remain);
            amount && TopUp(code, memberType, *amount))
            member = MemberRow(context_, code);
    }
    if (!password.empty() && remain.int64 > 0 && !AskMemberPassword(password)) return;
    COpenMemberUserDlg(context_, services_, member, memberType, kTempCard).DoModal();
}

bool CCodeReaderDesk::TopUp(const std::string& code, const std::string& memberType, CY amount) {
    const CY total{amount.int64 + bonuses_.GetLargress(amount).int64};
    if (!MoneyStep("增加储值金失败！", [&] {
            CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
                .AddMoney(code, total, context_.ConnMember.get());
        }))
        return false;
    // The stored value is in even when its cash row could not be booked.
    if (BookStoredValueBought(context_, dotRule_, code, memberType, amount, total))
        services_.SpeakAmount(context_.CYToCents(amount));
    return true;
}

void CCodeReaderDesk::OpenNotMember(const std::string& code, std::int16_t useMode) {
    if (context_.Card7IsTemp == 0) {
        Refuse("对不起，请使用一卡通卡开户！", "使用限制");
        return;
    }
    if (!IsStaffNumber(code)) {
        COpenNormalUserDlg(context_, services_, code, useMode, kTempCard).DoModal();
        return;
    }
    OpenStafferAccount(context_, services_, code);
}

namespace {

class FrameCodeReaderDesk final : public CodeReaderEventHandler {
public:
    explicit FrameCodeReaderDesk(DeskFrame& frame)
        : context_(frame.Context()),
          services_(frame.DeskServices()),
          desk_(frame.Context(), services_, frame.RsvLargressList(), frame.MemberDotRule(),
                Hooks(frame)),
          cards_(frame.Context(), services_, CardHooks(frame)),
          console_(frame.Context()) {
        AttachCardConsole(frame, console_);
    }
    ~FrameCodeReaderDesk() override {
        if (context_.CodeReaderSink) context_.CodeReaderSink->SetHandler(nullptr);
    }
    void OnNormalUserCmd(const std::string& code, std::int16_t useMode) override {
        desk_.OnNormalUserCmd(code, useMode);
    }
    void OnRefresh(const std::string& buffer) override { desk_.OnRefresh(buffer); }
    std::intptr_t OnCopyData(std::uintptr_t dwData, std::string_view bytes) {
        return cards_.OnCopyData(dwData, bytes);
    }

private:
    static void MemberCheckOut(DeskFrame& frame, const std::string& id) {
        CMemberCheckOutDlg(frame.Context(), frame.DeskServices(), id).DoModal();
    }
    static CodeReaderDeskHooks Hooks(DeskFrame& frame) {
        CodeReaderDeskHooks hooks;
        hooks.setCaption = [&frame](const std::string& caption) {
            if (CLabelControl* label = frame.CodeReaderLabel()) label->SetCaption(caption);
        };
        hooks.memberCheckOut = [&frame](const std::string& id) { MemberCheckOut(frame, id); };
        hooks.addStoredValue = [&frame](const std::string& id, CY remain) -> std::optional<CY> {
            CMemberAddRsvDlg dialog(frame.Context(), frame.RsvLargressList(), id, remain);
            if (dialog.DoModal() != IDOK) return std::nullopt;
            return CY{dialog.m_cyAddMoney};
        };
        return hooks;
    }
    static CardEventHooks CardHooks(DeskFrame& frame) {
        CardEventHooks hooks;
        hooks.bringToFront = [&frame] { frame.BringToFront(); };
        hooks.memberCheckOut = [&frame](const std::string& id) { MemberCheckOut(frame, id); };
        hooks.revTempID = [](const std::string& id) { RevTempID(id.c_str()); };
        hooks.setStatusText = [&frame](const std::string& text) {
            if (CToolTipStatusBar* bar = frame.StatusBar()) bar->SetPaneText(0, text);
        };
        hooks.addOpeningDot = [&frame](const std::string& id, CY deposit) {
            CMemberDotRule& rule = frame.MemberDotRule();
            if (rule.Mode == CMemberDotRule::kModeAtTopUp) rule.AddDot(id, deposit, 0, 1);
        };
        return hooks;
    }

    CServerContext& context_;
    DeskServices& services_;
    CCodeReaderDesk desk_;
    CCardEvents cards_;
    CCardConsoleCommands console_;
};

}  // namespace

void AttachCardDesk(DeskFrame& frame) {
    auto desk = std::make_unique<FrameCodeReaderDesk>(frame);
    FrameCodeReaderDesk* handler = desk.get();
    frame.AdoptCodeReaderHandler(std::move(desk));
    frame.SetCopyDataHandler(
        [handler](std::uintptr_t dwData, std::string_view bytes) -> std::intptr_t {
            // The card program waits for its answer: a failing step is shown as any escaped
            // error is, and the sender still gets 0.
            try {
                return handler->OnCopyData(dwData, bytes);
            } catch (const std::exception& error) {
                ui::ReportEscapedError(error);
                return 0;
            }
        });
}
