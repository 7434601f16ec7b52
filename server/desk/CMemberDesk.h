// The member and goods commands of the main frame: a member opened, topped up, extended and
// paid out in cash, goods sold for cash, from a member's stored value or onto a logged-on
// user's bill. The frame makes one for each command it runs.
//
// (1) The member commands share one pattern: the attendant's password when one is set, the
//     member's number, the member's kind, a dialog, the money steps (MemberBookings.h), the
//     bookings stamped with the duty's data, the voice. A money step that fails is shown by
//     name and nothing after it is booked.
// (2) A logged-on member's top-up travels with the account until its check-out; the Control
//     row's timer word keeps the card type in its high byte, so a restart rebuilds the same
//     kind of account.
// (3) The dialogs run modally inside the command; the remote cashier's requests are served in
//     their loops, so a balance a later step relies on is read again after the dialog.
#pragma once

#include <optional>
#include <string>

#include "SappetaPtr.h"
#include "com/types.h"

class CServerContext;
class CWnd;
class DeskFrame;

class CMemberDesk {
public:
    explicit CMemberDesk(DeskFrame& frame);

    void OnNewMember();
    void OnMemberAddRsv();
    void OnExtendValidDate();
    void OnMemberDrawCash();
    void OnSellGoodsCash();
    void OnSellGoodsRsv();
    void OnSellGoodsToAccount();

private:
    // The attendant's password, when one is set; false unless it was given.
    bool CheckOperator();
    // The operator check, then the member-number dialog; the number on OK of both.
    std::optional<std::string> AskMember();
    std::optional<std::string> AskMemberID();
    bool AskMemberPassword(const std::string& memberID);
    std::string MemberType(const std::string& memberID);
    CY MemberMoney(const std::string& memberID);
    // The credit goes onto the logged-on account as stored value paid in advance, which then
    // times the account (2).
    void AddToAccount(Ibus_UserCPtr& user, CY credit);
    void TimeByAdvPayment(Ibus_UserCPtr& user, const std::string& memberID);
    void ShowError(const std::string& text);
    void ShowCompletion(const std::string& text);
    void Announce(CY amount);

    DeskFrame& frame_;
    CWnd& window_;
    CServerContext& context_;
};
