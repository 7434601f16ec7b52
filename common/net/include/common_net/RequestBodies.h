// The bodies of the client agents' requests on TCP 18020 and of their replies, each described
// once (common/fields) and carried by NetPacket::Put and NetPacket::Get: integers in network
// order, DATE and CURRENCY in Intel order, texts GBK in fixed slots (cut at a character
// boundary to the slot less one byte on writing; on reading, a slot without its zero ends at
// the slot's end).
//
// Get throws fields::RecordError (a text::EncodingError) for a text slot that is no GBK text;
// the request is then refused like any other malformed one.
#pragma once

#include <cstdint>
#include <string>

#include "com/money.h"
#include "common_net/NetPacket.h"

namespace requestbody {

// 22: card or user number at 0, password at 17.
struct Logon {
    std::string Number;
    std::string Password;

    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        walk.Text(r.Number, 0, 17);
        walk.Text(r.Password, 17, 15);
    }
};
struct LogonReply {
    std::int16_t Result = 0;  // logon:: (RequestResults.h)
    std::int32_t StartTime = 0;

    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        walk.Int16(r.Result, 0);
        walk.Int32(r.StartTime, 4);
    }
};

// 20: window count at 0, free megabytes on C: at 4.
struct RegisterClient {
    std::int16_t ProcessNum = 0;
    std::int32_t FreeDskC = 0;

    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        walk.Int16(r.ProcessNum, 0);
        walk.Int32(r.FreeDskC, 4);
    }
};
struct RegisterClientReply {
    std::int16_t State = 5;  // the use mode of the PC's account; 5 none
    std::string UserID;
    std::int32_t StartTime = 0;
    std::int32_t ServerClock = 0;
    std::string PubTitle;

    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        walk.Int16(r.State, 0);
        walk.Text(r.UserID, 2, 18);
        walk.Int32(r.StartTime, 20);
        walk.Int32(r.ServerClock, 24);
        walk.Text(r.PubTitle, 28, 32);
    }
};

// 23: the requested use mode at 0 (usemode::).
struct UseMode {
    std::int16_t Mode = 0;

    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        walk.Int16(r.Mode, 0);
    }
};

// 18's reply: status, the patch command (119 characters at most), the patch version.
struct PatchReply {
    std::int32_t Status = 0;
    std::string Command;
    std::int32_t Version = 0;

    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        walk.Int32(r.Status, 0);
        walk.Text(r.Command, 4, 120);
        walk.Int32(r.Version, 124);
    }
};

// 24: the customer's identity registration, 126 bytes (the status word at 124 is the agent's
// own and not read).
struct RegisterInfoClient {
    std::string Name;
    std::string CertificateType;
    std::string CertificateID;
    std::string Company;
    std::string Country;
    std::string Detail;

    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        walk.Text(r.Name, 0, 31);
        walk.Text(r.CertificateType, 31, 3);
        walk.Text(r.CertificateID, 34, 19);
        walk.Text(r.Company, 53, 31);
        walk.Text(r.Country, 84, 11);
        walk.Text(r.Detail, 95, 29);
    }
};

// 36: old password at 0, new password at 17.
struct MemberPasswords {
    std::string Old;
    std::string New;

    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        walk.Text(r.Old, 0, 17);
        walk.Text(r.New, 17, 15);
    }
};

// 37's reply: status, start, usage fee, stored value left, cash due, the points text (95 bytes
// at most).
struct ConsumeInfo {
    std::int16_t Status = 0;  // consumeinfo::
    double BeginTm = 0.0;
    Money UsageFee;
    Money RsvLeft;
    Money CashDue;
    std::string Points;

    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        walk.Int16(r.Status, 0);
        walk.Date(r.BeginTm, 8);
        walk.Amount(r.UsageFee, 16);
        walk.Amount(r.RsvLeft, 24);
        walk.Amount(r.CashDue, 32);
        walk.Text(r.Points, 40, 96);
    }
};

// The replies that carry one 16-bit number at 0 (results of 23, 35, 36; minutes of 144).
struct ShortReply {
    std::int16_t Value = 0;

    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        walk.Int16(r.Value, 0);
    }
};

}  // namespace requestbody
