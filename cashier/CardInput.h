// How a customer's number reaches the cashier: typed on the keyboard into the main window, or
// handed over by a card program with a card record, and what the server's answer to 39 leads to.
//
// (1) One table decides every lookup: where the number came from, the account's state and the
//     user type give the question asked, the account kind sent, the dialog, the log record and
//     the answer to the card program.
// (2) An account opened here keeps its own log-on password: the card's for a swipe, the one the
//     server accepted (105) for a typed member or time-package member with a password. The
//     server makes the opening's password the PC's log-on password, so an empty one would lock
//     the member out or open the PC to anyone.
// (3) A card record is taken only whole; one that is not is answered 0, said on standard error,
//     and nothing is done.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "com/types.h"
#include "common_cards/GCardHolderRecord.h"

class CardMap;
class CMainFrame;
struct CardRecord;

// The message the frame posts itself when a typed number is complete.
inline constexpr UINT WM_TYPED_NUMBER = 0x1401;
// The validity end sent for the swipes, whose records carry none: 9999-12-31.
inline constexpr DATE kSwipeValidity = 2958465.0;

// The number typed into the main window: at most the last 10 digits; Enter completes a number
// of 3 to 9 characters as it stands and maps one of 10 through the card map.
class TypedNumber {
public:
    explicit TypedNumber(const CardMap& cards) : cards_(cards) {}

    // One character: '\r' for Enter, '\b' for backspace. True when it completed the number.
    bool Feed(char character);
    const std::string& Text() const { return buffer_; }
    bool Complete() const { return complete_; }

private:
    const CardMap& cards_;
    std::string buffer_;
    bool complete_ = false;
};

// The user number of a swipe: the card text's last 8 characters; for a staff card (kind 5)
// "999" and the last 5 of them.
std::string CardLogonNumber(const CardRecord& card);
// "普通卡", "学生卡", "未成人卡", "员工卡", else "临时卡".
std::string CardTypeName(std::uint8_t kind);

// A member card's record (5160) as a holder record: the number as a swipe names it, the
// password, the certificate, the name, the company and the country (it has no detail).
GCardHolderRecord HolderOfCard(const CardRecord& card);

enum class NumberSource { Typed, CardLogon, CardCancel, CardAccount };

// A number to look up and serve, with what its source adds.
struct NumberLookup {
    NumberSource source = NumberSource::Typed;
    std::string number;
    std::int16_t cardKind = 7;
    DATE validity = 0;
    std::string cardPassword;  // the card's, for a swipe (2)
    std::string cardText;      // the whole card text of a swipe, for the registration
    const GCardHolderRecord* holder = nullptr;  // the one-card holder (5152)
};

// The lookup and the cell of (1); the answer for the card program.
std::intptr_t ServeNumber(CMainFrame& frame, const NumberLookup& lookup);

// A card program's record by its code; the answer to send back.
std::intptr_t OnCardMessage(CMainFrame& frame, std::uintptr_t code, std::string_view bytes);
