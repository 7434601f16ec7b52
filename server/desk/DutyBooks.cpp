#include "DutyBooks.h"

#include "CServerContext.h"
#include "HarroletPtr.h"
#include "YarrickPtr.h"
#include "clock/clock.h"
#include "common_binding/Binding.h"

DutyBooks::DutyBooks(CServerContext& context)
    : context_(context),
      now_(timekeeping::NowDate()),
      pubTitle_(context.CurDuty.GetPubTitle().utf8()),
      dutyID_(context.CurDuty.GetDutyID()),
      dutyDate_(context.CurDuty.GetDutyDate()) {}

void DutyBooks::History(const std::string& memberID, DATE at, std::int16_t event, CY money) const {
    CreateForCall<Ibus_MemberHistoryMPtr>(CLSID_bus_MemberHistoryM)
        .Add(memberID, at, event, money, dutyID_, dutyDate_, pubTitle_, context_.ConnMember.get());
}

void DutyBooks::Sale(const std::string& memberID, std::int16_t event, CY money) const {
    CreateForCall<Ibus_MemberRsvSaleMPtr>(CLSID_bus_MemberRsvSaleM)
        .Add(memberID, now_, money, event, dutyID_, pubTitle_, 0, 0, context_.ConnMember.get());
}

void DutyBooks::Cash(std::int16_t incomeType, const std::string& userID,
                     const std::string& userType, CY money) const {
    CreateForCall<Ibus_CashIncomeBPtr>(CLSID_bus_CashIncomeB)
        .Add(pubTitle_, now_, dutyDate_, dutyID_, incomeType, userID, userType, money, money,
             context_.ConnBusiness.get());
}
