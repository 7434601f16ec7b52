#include "MemberBookings.h"

#include <iostream>

#include "CServerContext.h"
#include "DeskCalls.h"
#include "HarroletPtr.h"
#include "MemberRecord.h"
#include "Sappeta.h"
#include "YarrickPtr.h"
#include "clock/clock.h"
#include "common_members/CMemberDotRule.h"
#include "ui/modal_driver.h"

DutyStamp ReadDutyStamp(CServerContext& context) {
    const auto& duty = context.CurDuty;
    DutyStamp stamp;
    stamp.pubTitle = duty.GetPubTitle().utf8();
    stamp.dutyID = duty.GetDutyID();
    stamp.dutyDate = duty.GetDutyDate();
    stamp.now = timekeeping::NowDate();
    return stamp;
}

void BookCashIncome(CServerContext& context, const DutyStamp& stamp, std::int16_t incomeType,
                    const std::string& userID, const std::string& userType, CY money) {
    CreateForCall<Ibus_CashIncomeBPtr>(CLSID_bus_CashIncomeB)
        .Add(stamp.pubTitle, stamp.now, stamp.dutyDate, stamp.dutyID, incomeType, userID, userType,
             money, money, context.ConnBusiness.get());
}

void BookMemberHistory(CServerContext& context, const DutyStamp& stamp, const std::string& memberID,
                       std::int16_t event, CY money) {
    CreateForCall<Ibus_MemberHistoryMPtr>(CLSID_bus_MemberHistoryM)
        .Add(memberID, stamp.now, event, money, stamp.dutyID, stamp.dutyDate, stamp.pubTitle,
             context.ConnMember.get());
}

void BookRsvSale(CServerContext& context, const DutyStamp& stamp, const std::string& memberID,
                 std::int16_t event, CY amount) {
    CreateForCall<Ibus_MemberRsvSaleMPtr>(CLSID_bus_MemberRsvSaleM)
        .Add(memberID, stamp.now, amount, event, stamp.dutyID, stamp.pubTitle, 0, 0,
             context.ConnMember.get());
}

void AddMember(CServerContext& context, const MemberRecord& m, CY remainMoney) {
    CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
        .Add(m.MemberID, m.MemberType, m.Name, m.CertificateType, m.CertificateID, m.Company,
             m.Country, m.Detail, m.Pswd, m.OpenDate, remainMoney, m.PubTitle, m.Remark,
             context.ConnMember.get());
}

void BookTimePackage(CServerContext& context, const DutyStamp& stamp, const std::string& memberID,
                     DATE validUntil) {
    CreateForCall<Ibus_MemberLimitTmMPtr>(CLSID_bus_MemberLimitTmM)
        .Add(memberID, stamp.now, validUntil, 0, context.ConnMember.get());
}

bool BookStoredValueBought(CServerContext& context, CMemberDotRule& dotRule,
                           const std::string& memberID, const std::string& memberType, CY paid,
                           CY credit) {
    const DutyStamp stamp = ReadDutyStamp(context);
    if (!MoneyStep("储值金已增加，但现金收入没有记入！", [&] {
            BookCashIncome(context, stamp, IncomeMemberStoredValue, memberID, memberType, paid);
        }))
        return false;
    BookRsvSale(context, stamp, memberID, RsvSaleAdded, credit);
    BookMemberHistory(context, stamp, memberID, MemberEventStoredValueAdded, credit);
    if (dotRule.Mode == CMemberDotRule::kModeAtTopUp) dotRule.AddDot(memberID, paid, 1, 1);
    return true;
}

bool MoneyStep(const std::string& failure, const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const com::ComError& error) {
        std::cerr << "Corvala: " << failure << " (0x" << std::hex
                  << static_cast<unsigned long>(error.Error()) << std::dec << ")\n";
        CardBox(failure, "错误", MB_OK | MB_ICONERROR);
        return false;
    }
}
