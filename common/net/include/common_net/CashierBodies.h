// The bodies of the remote cashier's and the layout map's requests on TCP 18020 and of their
// replies, each described once under the rules of RequestBodies.h: integers in network order,
// DATE and CURRENCY in Intel order (the status word of 114's reply too), texts GBK in fixed
// slots. The server and the cashier read and write them through NetPacket::Get and Put.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "com/money.h"
#include "common_net/NetPacket.h"

namespace requestbody {

// The replies that carry only a result (cashier::, RequestResults.h): s16 at 0, s32 0 at 4.
struct ResultReply {
    std::int16_t Result = 0;

    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        walk.Int16(r.Result, 0);
    }
};

// 39: the user or card number, the card kind, the validity of a one-card card.
struct QueryUser {
    std::string Number;
    std::int16_t CardKind = 0;
    double CardValidity = 0.0;

    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        walk.Text(r.Number, 0, 12);
        walk.Int16(r.CardKind, 12);
        walk.Date(r.CardValidity, 16);
    }
};

// 39's reply, 152 bytes: what opening the account needs, or the amounts for closing it. The
// cashier gives bytes 64-95 and 112-135 back whole in 41.
struct QueryUserReply {
    std::int16_t AccountState = 0;  // 1 none open, 2 open
    std::int16_t Refusal = 0;
    std::string UserType;
    std::uint8_t HasPassword = 0;  // a member whose stored password is not empty
    Money RemainMoney;             // the stored value
    Money AdvRsv;                  // the stored value offered as advance when opening
    Money AdvCash;
    std::int16_t UseMode = 0;
    std::int16_t TimerType = 0;
    std::int32_t Timer = 0;
    Money CashIncome;
    Money Charge;
    Money Service;
    Money CashPay;
    double BeginTm = 0.0;
    std::int16_t ChangeFactPay = 0;  // the money taken may differ from the amount due
    Money RsvIncome;
    Money StoredValue;
    Money RsvPay;
    double LimitTmEnd = 0.0;

    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        walk.Int16(r.AccountState, 0);
        walk.Int16(r.Refusal, 2);
        walk.Text(r.UserType, 4, 17);
        walk.Byte(r.HasPassword, 21);
        walk.Amount(r.RemainMoney, 32);
        walk.Amount(r.AdvRsv, 40);
        walk.Amount(r.AdvCash, 48);
        walk.Int16(r.UseMode, 56);
        walk.Int16(r.TimerType, 58);
        walk.Int32(r.Timer, 60);
        walk.Amount(r.CashIncome, 64);
        walk.Amount(r.Charge, 72);
        walk.Amount(r.Service, 80);
        walk.Amount(r.CashPay, 88);
        walk.Date(r.BeginTm, 96);
        walk.Int16(r.ChangeFactPay, 104);
        walk.Amount(r.RsvIncome, 112);
        walk.Amount(r.StoredValue, 120);
        walk.Amount(r.RsvPay, 128);
        walk.Date(r.LimitTmEnd, 136);
    }
};

// 40: an account to open, 80 bytes.
struct OpenAccount {
    std::int16_t CardKind = 0;
    std::string Password;
    std::string UserID;
    std::string UserType;
    Money AdvRsv;
    Money AdvCash;
    std::int16_t UseMode = 0;
    std::int16_t TimerType = 0;
    std::int32_t Timer = 0;
    double LimitTmEnd = 0.0;

    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        walk.Int16(r.CardKind, 0);
        walk.Text(r.Password, 2, 11);
        walk.Text(r.UserID, 13, 11);
        walk.Text(r.UserType, 24, 24);
        walk.Amount(r.AdvRsv, 48);
        walk.Amount(r.AdvCash, 56);
        walk.Int16(r.UseMode, 64);
        walk.Int16(r.TimerType, 66);
        walk.Int32(r.Timer, 68);
        walk.Date(r.LimitTmEnd, 72);
    }
};

// 41: the check-out as the cashier confirmed it, 88 bytes.
struct CheckOut {
    std::string UserID;
    Money CashIncome;
    Money Computer;
    Money Service;
    Money CashPay;
    Money FactCash;
    Money RsvIncome;
    Money RsvRemain;
    Money RsvChange;  // taken from the member's stored value
    Money DotAmount;  // earns member points

    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        walk.Text(r.UserID, 0, 16);
        walk.Amount(r.CashIncome, 16);
        walk.Amount(r.Computer, 24);
        walk.Amount(r.Service, 32);
        walk.Amount(r.CashPay, 40);
        walk.Amount(r.FactCash, 48);
        walk.Amount(r.RsvIncome, 56);
        walk.Amount(r.RsvRemain, 64);
        walk.Amount(r.RsvChange, 72);
        walk.Amount(r.DotAmount, 80);
    }
};

// 42: RegisterInfoDesk, 157 bytes; the status byte at 156 is the cashier's own and not read.
struct RegisterInfoDesk {
    std::string UserID;
    std::string CertificateType;
    std::string CertificateID;
    std::string Name;
    std::string Company;
    std::string Country;
    std::string Detail;

    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        walk.Text(r.UserID, 0, 11);
        walk.Text(r.CertificateType, 11, 3);
        walk.Text(r.CertificateID, 14, 19);
        walk.Text(r.Name, 33, 31);
        walk.Text(r.Company, 64, 31);
        walk.Text(r.Country, 95, 31);
        walk.Text(r.Detail, 126, 30);
    }
};

// 64's reply: the number of machines.
struct MachineCountReply {
    std::int32_t Count = 0;

    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        walk.Int32(r.Count, 0);
    }
};

// 65: the position asked for (its reply is MachineStateRec with the state in network order).
struct MachineItemRequest {
    std::int32_t Position = 0;

    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        walk.Int32(r.Position, 0);
    }
};

// 81: the administrator password as typed; the reply's result at 12.
struct AdminPswd {
    std::string Password;

    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        walk.Text(r.Password, 0, 11);
    }
};
struct AdminPswdReply {
    std::int16_t Result = 0;

    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        walk.Int16(r.Result, 12);
    }
};

// A user or member number alone at 0 (101, 102, 112, 114).
struct NumberRequest {
    std::string Number;

    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        walk.Text(r.Number, 0, 11);
    }
};

// 114's reply, 48 bytes.
struct AdvPaymentReply {
    std::string UserID;
    Money Cash;
    Money Rsv;
    std::int16_t TimerType = 0;
    std::int32_t Status = 0;  // Intel order

    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        walk.Text(r.UserID, 0, 16);
        walk.Amount(r.Cash, 16);
        walk.Amount(r.Rsv, 24);
        walk.Int16(r.TimerType, 32);
        walk.IntelInt32(r.Status, 40);
    }
};

// 115: more prepayment for an open account, 48 bytes.
struct AddAdvPayment {
    std::string UserID;
    Money Cash;
    Money Rsv;
    std::int16_t TimerType = 0;
    std::int32_t Minutes = 0;

    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        walk.Text(r.UserID, 0, 16);
        walk.Amount(r.Cash, 16);
        walk.Amount(r.Rsv, 24);
        walk.Int16(r.TimerType, 32);
        walk.Int32(r.Minutes, 36);
    }
};

// MemberInfoRecord, 152 bytes: the body of 96 and the reply to 102.
struct MemberInfoRecord {
    std::string MemberID;
    std::string MemberType;
    std::string Name;
    std::string CertificateType;
    std::string CertificateID;
    std::string Company;
    std::string Country;
    std::string Detail;
    double OpenDate = 0.0;
    Money RemainMoney;
    std::string Remark;
    double EndTm = 0.0;
    std::int32_t MemberDot = 0;

    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        walk.Text(r.MemberID, 0, 13);
        walk.Text(r.MemberType, 13, 17);
        walk.Text(r.Name, 30, 11);
        walk.Text(r.CertificateType, 41, 3);
        walk.Text(r.CertificateID, 44, 19);
        walk.Text(r.Company, 63, 15);
        walk.Text(r.Country, 78, 11);
        walk.Text(r.Detail, 89, 15);
        walk.Date(r.OpenDate, 104);
        walk.Amount(r.RemainMoney, 112);
        walk.Text(r.Remark, 120, 16);
        walk.Date(r.EndTm, 136);
        walk.Int32(r.MemberDot, 144);
    }
};

// 98 and 103: a member number and an amount.
struct MemberAmount {
    std::string MemberID;
    Money Amount;

    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        walk.Text(r.MemberID, 0, 16);
        walk.Amount(r.Amount, 16);
    }
};

// 99: the same and the new end of the package.
struct MemberExtension {
    std::string MemberID;
    Money Amount;
    double NewEnd = 0.0;

    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        walk.Text(r.MemberID, 0, 16);
        walk.Amount(r.Amount, 16);
        walk.Date(r.NewEnd, 24);
    }
};

// 100: member number, old and new password.
struct MemberPswdChange {
    std::string MemberID;
    std::string Old;
    std::string New;

    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        walk.Text(r.MemberID, 0, 13);
        walk.Text(r.Old, 13, 11);
        walk.Text(r.New, 24, 11);
    }
};

// The replies of the member queries: a name, maybe the stored value, the result, each at the
// offsets of its code.
struct MemberQueryReply {
    std::string Name;
    Money StoredValue;
    std::int16_t Result = 0;
};
// 101.
struct MemberForRsvReply : MemberQueryReply {
    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        walk.Text(r.Name, 0, 32);
        walk.Amount(r.StoredValue, 32);
        walk.Int16(r.Result, 40);
    }
};
// 105 (no stored value).
struct MemberForPswdReply : MemberQueryReply {
    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        walk.Text(r.Name, 0, 31);
        walk.Int16(r.Result, 42);
    }
};
// 112.
struct MemberForCashReply : MemberQueryReply {
    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        walk.Text(r.Name, 0, 31);
        walk.Amount(r.StoredValue, 48);
        walk.Int16(r.Result, 56);
    }
};

// 105: member number and the typed password.
struct MemberPswd {
    std::string MemberID;
    std::string Password;

    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        walk.Text(r.MemberID, 0, 11);
        walk.Text(r.Password, 11, 11);
    }
};

// 104's reply: the pub title and five 21-byte user-type entries from 31 (the name's 17 bytes,
// then 4 reserved bytes).
inline constexpr std::size_t kMemberTypeEntries = 5;
struct MemberTypesReply {
    std::string PubTitle;
    std::array<std::string, kMemberTypeEntries> Types;

    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        walk.Text(r.PubTitle, 0, 31);
        for (std::size_t i = 0; i < kMemberTypeEntries; ++i) walk.Text(r.Types[i], 31 + 21 * i, 17);
    }
};

}  // namespace requestbody
