// What the client manager, the report receiver and the refresh cycle need of the main frame:
// its status-bar panes, the user list's marks, the short-message dialog, the second-poll
// timer, the member-points rule and the one-user check-out that the frame's automatic passes
// share. The frame implements it; tests implement it with a recorder.
#pragma once

#include <cstdint>
#include <string>

#include "SappetaPtr.h"
#include "com/types.h"

// The 56-byte record of NewMsg.dat and HistoryMsg.dat.
inline constexpr std::size_t kShortMsgRecordSize = 56;

// What an automatic check-out of the refresh cycle asks of the shared routine.
struct AutoCheckOut {
    // Member: the points rule's charge, the member precision, stored value spent and points
    // added. Otherwise the cash check-out of a normal user.
    bool Member = false;
    // The money rule's cap: the charge is cut so that charge + service is the prepayment; an
    // account whose prepayment still covers its total is not due and keeps the fresh charge.
    bool CapAtPrepayment = false;
    DATE EndTm = 0.0;
};

enum class CheckOutResult { CheckedOut, NotDue, Failed };

class ClientManagerFrame {
public:
    virtual ~ClientManagerFrame() = default;

    virtual void SetPaneText(int pane, const std::string& text) = 0;

    // The user list model.
    virtual void UpdateMachineOfUser(const std::string& userID, const std::string& machineID) = 0;
    virtual void SetTimeUp(const std::string& userID) = 0;
    virtual void SetReminded(const std::string& userID) = 0;

    // WM_NEWSHORTMSG to the short-message dialog when it is open; the record is valid during
    // the call only.
    virtual void NewShortMsg(const unsigned char* record) = 0;

    // The refresh cycle's second poll, once, 3 s after the first (timer 3).
    virtual void StartSecondPollTimer() = 0;

    // The member-points rule: the computer charge after the member's level.
    virtual CY MemberCharge(const std::string& userID, std::int32_t memberDot,
                            const std::string& userType, CY charge) = 0;

    // The frame's one-user check-out (book, lock, remove from the user table).
    virtual CheckOutResult CheckOutUser(const Ibus_UserCPtr& user, const AutoCheckOut& how) = 0;
};
