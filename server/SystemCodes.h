// The server's own small codes. The codes of the accounts (use modes, timer and card types,
// registration states, log-on results, ...) are the control objects' description's (Sappeta.h).
#pragma once

#include <cstdint>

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
