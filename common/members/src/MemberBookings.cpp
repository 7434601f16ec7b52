#include "common_members/MemberBookings.h"

#include "HarroletPtr.h"
#include "YarrickPtr.h"
#include "clock/clock.h"
#include "common_binding/Binding.h"

DutyStamp ReadDutyStamp(const Ibus_CurDutyCPtr& duty) {
    DutyStamp stamp;
    stamp.pubTitle = duty.GetPubTitle().utf8();
    stamp.dutyID = duty.GetDutyID();
    stamp.dutyDate = duty.GetDutyDate();
    stamp.now = timekeeping::NowDate();
    return stamp;
}

void BookCashIncome(_Connection* business, const DutyStamp& stamp, std::int16_t incomeType,
                    const std::string& userID, const std::string& userType, CY money) {
    CreateForCall<Ibus_CashIncomeBPtr>(CLSID_bus_CashIncomeB)
        .Add(stamp.pubTitle, stamp.now, stamp.dutyDate, stamp.dutyID, incomeType, userID, userType,
             money, money, business);
}

void BookMemberHistory(_Connection* member, const DutyStamp& stamp, const std::string& memberID,
                       std::int16_t event, CY money) {
    BookMemberHistoryAt(member, stamp, stamp.now, memberID, event, money);
}

void BookMemberHistoryAt(_Connection* member, const DutyStamp& stamp, DATE at,
                         const std::string& memberID, std::int16_t event, CY money) {
    CreateForCall<Ibus_MemberHistoryMPtr>(CLSID_bus_MemberHistoryM)
        .Add(memberID, at, event, money, stamp.dutyID, stamp.dutyDate, stamp.pubTitle, member);
}

void BookRsvSale(_Connection* member, const DutyStamp& stamp, const std::string& memberID,
                 std::int16_t event, CY amount) {
    CreateForCall<Ibus_MemberRsvSaleMPtr>(CLSID_bus_MemberRsvSaleM)
        .Add(memberID, stamp.now, amount, event, stamp.dutyID, stamp.pubTitle, 0, 0, member);
}

void BookTimePackage(_Connection* member, const DutyStamp& stamp, const std::string& memberID,
                     DATE validUntil) {
    CreateForCall<Ibus_MemberLimitTmMPtr>(CLSID_bus_MemberLimitTmM)
        .Add(memberID, stamp.now, validUntil, 0, member);
}

CMemberBooking::CMemberBooking(_Connection* member, _Connection* business)
    : member_(member), business_(business) {}

std::optional<CMemberBooking::Failure> CMemberBooking::Run(const std::vector<Step>& steps) {
    commits_ = 0;
    struct Open {
        const _ConnectionPtr& connection;
        bool open = false;
        void Begin() {
            if (!connection) return;
            connection.BeginTrans();
            open = true;
        }
        void Undo() {
            if (!open) return;
            open = false;
            try {
                connection.RollbackTrans();
            } catch (const com::ComError&) {
                // Nothing more can be done; the connection drops what it holds when closed.
            }
        }
        ~Open() { Undo(); }
    } member{member_}, business{business_};
    std::string current = "开始记帐";
    try {
        member.Begin();
        business.Begin();
        for (const Step& step : steps) {
            current = step.name;
            step.run();
        }
        current = "提交记帐";
        // The Member database first: its rows name the money the Business rows account for.
        if (member.open) {
            member_.CommitTrans();
            member.open = false;
            ++commits_;
        }
        if (business.open) {
            business_.CommitTrans();
            business.open = false;
            ++commits_;
        }
    } catch (const std::exception& error) {
        member.Undo();
        business.Undo();
        return Failure{current, error.what()};
    }
    return std::nullopt;
}
