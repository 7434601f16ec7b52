// The card messages the card programs send to the desk's main window (WM_COPYDATA): a one-card
// card opens or closes its account (5152), the console adds a card as a member (5153), a swipe
// opens or closes the card's account or makes a member of it, an identity card closes or opens
// one or makes a member of it. The answer goes back to the sender: 2 already logged on (5158)
// or nobody to check out (5159), 1 handled, 0 anything else, a refused record included.
//
// (1) A record is checked whole before anything is read from it (CardRecord.h,
//     GCardHolderRecord.h); a refused record is answered 0, logged, and changes nothing.
// (2) The account steps the code reader shares (staff accounts, zero check-outs) are here too.
// (3) A new member is booked step by step with the desk's bookings (MemberBookings.h); a failing
//     step ends the message and what was booked before it stays, as the member database keeps a
//     member once added. Unlike the desk's command, the member starts with the deposit alone
//     and its cash income is a stored-value card's (type 4), a time package's too.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "com/types.h"

class CServerContext;
class DeskServices;
struct CardRecord;
struct GCardHolderRecord;

enum CardMessage : std::uintptr_t {
    CopyDataCardAccount = 5152,
    CopyDataCardToMember = 5153,
    CopyDataCardLogon = 5158,
    CopyDataCardCancel = 5159,
    CopyDataMemberCard = 5160,
    CopyDataCardCheckOut = 5184,
    CopyDataCardOpenMember = 5185,
};

// Asks "是否建立%s工作人员帐户？" and on YES opens the staff account with card type 5.
void OpenStafferAccount(CServerContext& context, DeskServices& services, const std::string& id);
// Asks to close a staff or time-package account and on YES books its zero payment and removes
// it.
void CloseZeroAccount(CServerContext& context, DeskServices& services, const std::string& id,
                      bool staffer);

struct CardEventHooks {
    // Shows the frame maximised and in front.
    std::function<void()> bringToFront;
    std::function<void(const std::string& userID)> memberCheckOut;
    // The real-name bridge is told of an identity card's ordinary check-out.
    std::function<void(const std::string& identityNumber)> revTempID;
    // Pane 0 of the status bar.
    std::function<void(const std::string& text)> setStatusText;
    // The points of a new member's deposit, when the points rule gives them at a top-up.
    std::function<void(const std::string& memberID, CY deposit)> addOpeningDot;
};

class CCardEvents {
public:
    CCardEvents(CServerContext& context, DeskServices& services, CardEventHooks hooks);

    std::intptr_t OnCopyData(std::uintptr_t dwData, std::string_view bytes);
    // 5152: the card's account opened or closed.
    void OnCardAccount(const GCardHolderRecord& card);
    // True, with the refusal in text, when the card may not be used now.
    bool CheckCardAdmission(const GCardHolderRecord& card, std::string& text);

private:
    std::intptr_t OnCardHolderMessage(std::uintptr_t dwData, std::string_view bytes);
    void OnCardToMember(const GCardHolderRecord& card);
    // A new member from a swipe (5160) or an identity card (5185); true when it was booked.
    bool OnMemberCard(const CardRecord& card, const std::string& userID);
    // The member from the holder's record, after the holder's password and the operator's
    // dialog; true when it was booked.
    bool BookNewMember(const GCardHolderRecord& card);
    std::intptr_t OnCardLogon(const CardRecord& card, const std::string& userID, bool identity);
    std::intptr_t OnCardCancel(const std::string& userID);
    // Checks out the logged-on user by its kind; true when the check-out dialog ended with OK.
    bool CheckOut(const std::string& userID, const std::string& userType);

    CServerContext& context_;
    DeskServices& services_;
    CardEventHooks hooks_;
};
