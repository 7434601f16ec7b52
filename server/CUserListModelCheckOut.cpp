// The automatic check-outs of the user list model and the one routine every check-out pass
// shares (the frame's all-users check-out and the refresh cycle use it too).
//
// (1) Passes walk the table by index, reading Count before every step; after a user was
//     removed the same index is examined again.
// (2) A payment that fails leaves the account on the books and on the list; the pass goes on
//     with the next index, and the accounts left are reported once at its end.
// (3) The event connection around the payment is a scope guard: it is gone when the payment
//     returns or raises.
#include <cmath>
#include <iostream>

#include "CServerContext.h"
#include "CUserListModel.h"
#include "HarroletPtr.h"
#include "clock/clock.h"
#include "common_binding/Binding.h"
#include "common_members/CMemberDotRule.h"
#include "ui/status_bar.h"

namespace {

long MinutesBetween(DATE begin, DATE end) {
    return static_cast<long>(std::trunc((end - begin) * 1440 + 0.000005787037037037037));
}

}  // namespace

CheckOutOutcome CUserListModel::CheckOutOneUser(const Ibus_UserCPtr& user,
                                                const Ibus_MachinesCPtr& machines, DATE endTime,
                                                bool zeroFixedRsv, bool capToPrepayment) {
    CServerContext& context = *context_;
    const std::string userID = user.GetUserID().utf8();
    const std::string type = user.GetUserType().utf8();
    const bool normal = IsNormalUser(type);
    const bool member = IsMemberUser(type);

    // Staff and time-package accounts are checked out with nothing to pay.
    CY charge{0}, service{0}, pointsBase{0};
    if (normal || member) {
        auto machine =
            InterfaceFrom<Ibus_MachineCPtr>(machines.GetByMachineID(user.GetMachineID()));
        const SHORT machineType = machine ? machine.GetMachineType() : SHORT{-1};
        charge = user.CalcComputerConsume(context.PriceStandard.get(), machineType, endTime,
                                          context.ConnControl.get());
        service = user.CalcServiceConsume(context.ConnControl.get());
        pointsBase = charge;
        charge = RoundCharge(user, charge);
    }
    if (member && capToPrepayment) {
        const std::int64_t prepayment =
            user.GetAdvPaymentCash().int64 + user.GetAdvPaymentRsv().int64;
        const std::int64_t sum = charge.int64 + service.int64;
        if (prepayment >= sum) {
            user.PutCmptCharge(charge);
            return CheckOutOutcome::Spared;
        }
        charge.int64 -= sum - prepayment;
        // Goods and services alone above the prepayment: they are booked as they are, and the
        // computer charge is 0, never a negative amount.
        if (charge.int64 < 0) {
            std::cerr << "Corvala: the goods and services of " << userID
                      << " exceed the prepayment; the computer charge is booked as 0\n";
            charge.int64 = 0;
        }
    }

    com::ComPtr<IDispatch> data = user.CalcPayment(0, charge, service, CY{0});
    com::ComPtr<Iret_PaymentDataC> raw;
    if (!data || FAILED(data.As(raw))) com::RaiseError(E_POINTER);
    const Iret_PaymentDataCPtr payment(raw);
    const CY cashPay = payment.GetCashPay();
    const CY rsvPay = payment.GetRsvPay();
    const CY cashIncome = payment.GetCashIncome();
    const bool noRsv = normal && zeroFixedRsv;
    const CY rsvIncome = noRsv ? CY{0} : payment.GetRsvIncome();
    const CY rsvChange = noRsv ? CY{0} : rsvPay;

    try {
        com::ComPtr<IUnknown> sink = sinkFactory_ ? sinkFactory_() : com::ComPtr<IUnknown>();
        EventConnection connection;
        if (sink) connection = EventConnection(user.get(), IID_IUserEvent, sink.get());
        // No cash changes hands in an automatic check-out; the books show the cash due as paid.
        user.Payment(context.CurDuty.get(), context.ConnControl.get(), context.ConnBusiness.get(),
                     context.ConnCommodity.get(), context.ConnMember.get(), cashIncome, rsvIncome,
                     CY{0}, charge, service, rsvChange, cashPay, cashPay);
    } catch (const com::ComError& error) {
        std::cerr << "Corvala: the check-out of user " << userID << " failed (0x" << std::hex
                  << static_cast<unsigned long>(error.Error()) << std::dec << "): " << error.what()
                  << "\n";
        return CheckOutOutcome::PaymentFailed;
    }
    Users().Remove(userID);

    // The stored value moved with the payment's Member share.
    if (member) {
        if (dotRule_ && dotRule_->Mode == CMemberDotRule::kModeAfterConsumption)
            dotRule_->AddDot(userID, pointsBase, 0, 2);
    }
    return CheckOutOutcome::CheckedOut;
}

void CUserListModel::ReportFailedCheckOuts(const std::list<std::string>& userIDs) const {
    if (userIDs.empty()) return;
    std::string names;
    for (const auto& id : userIDs) names += (names.empty() ? "" : ",") + id;
    if (statusBar_) statusBar_->SetPaneText(0, "以下用户结帐失败，仍在列表中：" + names);
}

void CUserListModel::CheckOutFixedTmUsers() {
    auto users = Users();
    auto machines = Machines();
    std::list<std::string> failed;
    for (LONG i = 1; i <= users.GetCount();) {
        auto user = InterfaceFrom<Ibus_UserCPtr>(users.GetItem(i));
        if (!user) com::RaiseError(E_POINTER);
        const DATE now = timekeeping::NowDate();
        if (user.GetTimerType() != 6 || user.GetTimer() > MinutesBetween(user.GetBeginTm(), now)) {
            ++i;
            continue;
        }
        const auto outcome = CheckOutOneUser(user, machines, now, true, false);
        if (outcome == CheckOutOutcome::PaymentFailed) {
            failed.push_back(user.GetUserID().utf8());
            ++i;
        }
    }
    ReportFailedCheckOuts(failed);
}

void CUserListModel::CheckOutUsedUpUsers() {
    auto users = Users();
    auto machines = Machines();
    const DATE start = timekeeping::NowDate();
    std::list<std::string> failed;
    for (LONG i = 1; i <= users.GetCount();) {
        auto user = InterfaceFrom<Ibus_UserCPtr>(users.GetItem(i));
        if (!user || !user.GetMachineID().view().empty()) {
            ++i;
            continue;
        }
        const bool member = IsMemberUser(user.GetUserType().utf8());
        bool selected = false;
        switch (user.GetTimerType()) {
            case 1:
                if (user.GetTimer() - MinutesBetween(user.GetBeginTm(), start) <= 0)
                    selected = member || context_->AutoPay != 0;
                break;
            case 2:
            case 5: {
                const std::int64_t prepayment =
                    user.GetAdvPaymentCash().int64 + user.GetAdvPaymentRsv().int64;
                CY charge = user.GetCmptCharge();
                if (member) charge = RoundCharge(user, charge);
                const std::int64_t consumption = charge.int64 + user.GetServiceCharge().int64;
                if (prepayment < consumption)
                    selected = member ? context_->ServerSetting.MemberAutoCheckOut != 0
                                      : context_->AutoPay != 0;
                break;
            }
            case 4:
                selected = true;
                break;
            default:
                break;
        }
        if (!selected) {
            ++i;
            continue;
        }
        const auto outcome = CheckOutOneUser(user, machines, start, false, true);
        if (outcome == CheckOutOutcome::CheckedOut) continue;
        if (outcome == CheckOutOutcome::PaymentFailed) failed.push_back(user.GetUserID().utf8());
        ++i;
    }
    ReportFailedCheckOuts(failed);
}

void CUserListModel::CheckOutAllUsers() {
    auto users = Users();
    auto machines = Machines();
    const DATE now = timekeeping::NowDate();
    std::list<std::string> failed;
    for (LONG i = 1; i <= users.GetCount();) {
        auto user = InterfaceFrom<Ibus_UserCPtr>(users.GetItem(i));
        if (!user) com::RaiseError(E_POINTER);
        if (CheckOutOneUser(user, machines, now, false, false) == CheckOutOutcome::CheckedOut)
            continue;
        failed.push_back(user.GetUserID().utf8());
        ++i;
    }
    ReportFailedCheckOuts(failed);
}
