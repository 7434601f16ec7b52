// The system's small codes that the server compares with, named once here until the control
// objects' type library declares them.
#pragma once

#include <cstdint>

enum UseModeCode : std::int16_t { UseModeLAN = 1, UseModeInternet = 2 };

enum TimerTypeCode : std::int16_t {
    TimerTypeByTime = 1,
    TimerTypeByAdvPayment = 2,
    TimerTypeOff = 3,
    TimerTypeRunOut = 4,
    TimerTypeReminded = 5,
    TimerTypeFixedPeriod = 6,
};

enum RegisterStateCode : std::int16_t {
    RegisterNone = 1,
    RegisterDone = 2,
    RegisterWaitVerify = 3,
    RegisterWaitFill = 4,
};

// The operator events of CServerContext::AddEvent.
enum EventCode : std::int16_t {
    EventEnterMemberMgr = 1,
    EventEnterGoodsMgr = 2,
    EventEnterSettings = 3,
    EventEnterLocalQuery = 4,
    EventServerStart = 5,
    EventServerExit = 6,
    EventOnlineAuditPswd = 8,
    EventOwnerPswd = 9,
};

// The operation the outside card-reader program performs next (registry MifareOPFlag).
enum MifareOperation : std::int32_t {
    MifareNone = 1,
    MifareAddMember = 2,
    MifareServerExit = 5,
    MifareChangePswd = 6,
    MifareReadMember = 7,
};
