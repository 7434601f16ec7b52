// Accounts of the four kinds opened on a loaded context, as the desk dialogs open them.
#pragma once

#include <string>

#include "CServerContext.h"
#include "HarroletPtr.h"
#include "MoneyUnits.h"
#include "clock/clock.h"

using testing_support::Yuan;

// A member record with its time-limit row (the points).
inline void AddMemberRecord(CServerContext& context, const std::string& id, const std::string& type,
                            double money, long points, const std::string& pswd = "pw") {
    auto members = CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM);
    members.Add(id, type, "顾客" + id, "11", "110101199001011234", "", "中国", "", pswd,
                timekeeping::NowDate() - 10, Yuan(money), context.ServerSetting.PubTitle, "",
                context.ConnMember.get());
    CreateForCall<Ibus_MemberLimitTmMPtr>(CLSID_bus_MemberLimitTmM)
        .Add(id, timekeeping::NowDate() - 10, timekeeping::NowDate() + 365, points,
             context.ConnMember.get());
}

inline Ibus_UsersCPtr UsersOf(CServerContext& context) {
    return InterfaceFrom<Ibus_UsersCPtr>(context.NetPub.GetUsers());
}

inline Ibus_UserCPtr UserOf(CServerContext& context, const std::string& id) {
    return InterfaceFrom<Ibus_UserCPtr>(UsersOf(context).GetByUserID(id));
}

inline void OpenNormal(CServerContext& context, const std::string& id, DATE begin, long timer,
                       short timerType, double cash) {
    UsersOf(context).AddNormalUser(id, context.NormalUserTypeName, begin, timer, timerType,
                                   Yuan(cash), 2, context.ConnControl.get());
}

inline void OpenMember(CServerContext& context, const std::string& id, const std::string& type,
                       DATE begin, long timer, short timerType, double cash, double rsv,
                       double balance, long points) {
    AddMemberRecord(context, id, type, balance, points);
    UsersOf(context).AddMemberUser(id, type, begin, timer, timerType, Yuan(cash), Yuan(rsv), 2,
                                   context.CurDuty.get(), context.ConnControl.get(),
                                   context.ConnMember.get());
}
