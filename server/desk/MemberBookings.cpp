#include "MemberBookings.h"

#include <iostream>

#include "CServerContext.h"
#include "DeskCalls.h"
#include "HarroletPtr.h"
#include "Sappeta.h"
#include "YarrickPtr.h"
#include "common_members/CMemberDotRule.h"
#include "common_members/MemberRecord.h"
#include "ui/modal_driver.h"

DutyStamp ReadDutyStamp(CServerContext& context) { return ReadDutyStamp(context.CurDuty); }

void BookCashIncome(CServerContext& context, const DutyStamp& stamp, std::int16_t incomeType,
                    const std::string& userID, const std::string& userType, CY money) {
    BookCashIncome(context.ConnBusiness.get(), stamp, incomeType, userID, userType, money);
}

void BookMemberHistory(CServerContext& context, const DutyStamp& stamp, const std::string& memberID,
                       std::int16_t event, CY money) {
    BookMemberHistory(context.ConnMember.get(), stamp, memberID, event, money);
}

void BookRsvSale(CServerContext& context, const DutyStamp& stamp, const std::string& memberID,
                 std::int16_t event, CY amount) {
    BookRsvSale(context.ConnMember.get(), stamp, memberID, event, amount);
}

void AddMember(CServerContext& context, const MemberRecord& m, CY remainMoney) {
    CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
        .Add(m.MemberID, m.MemberType, m.Name, m.CertificateType, m.CertificateID, m.Company,
             m.Country, m.Detail, m.Pswd, m.OpenDate, remainMoney, m.PubTitle, m.Remark,
             context.ConnMember.get());
}

void BookTimePackage(CServerContext& context, const DutyStamp& stamp, const std::string& memberID,
                     DATE validUntil) {
    BookTimePackage(context.ConnMember.get(), stamp, memberID, validUntil);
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
