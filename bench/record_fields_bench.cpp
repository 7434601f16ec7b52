// The one description of a record walked by its reader and writer, beside the hand-written
// codecs it replaces, in the same run: the 168-byte packet of request 96 (the member record,
// thirteen fields, nine of them texts) and the 352-byte one-card holder record.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "common_cards/GCardHolderRecord.h"
#include "common_net/CashierBodies.h"
#include "common_net/NetCommands.h"
#include "common_net/NetPacket.h"
#include "text/gbk.h"

namespace {

// A member as the desk opens one: Chinese names, numbers and codes in ASCII.
requestbody::MemberInfoRecord Member() {
    // Chinese characters take two bytes each in GBK, so these values fit the slots of
    // HandWriteMember: the three characters of Name need 6 of 11 bytes, the 18-digit CertificateID
    // 18 of 19. Keep new values within their slots, counted in GBK bytes and not in characters.
    requestbody::MemberInfoRecord r;
    r.MemberID = "800012345";
    r.MemberType = "金卡会员";
    r.Name = "王小明";
    r.CertificateType = "11";
    r.CertificateID = "110101199001011234";
    r.Company = "星光网吧";
    r.Country = "中国";
    r.Detail = "二楼靠窗";
    r.OpenDate = 46023.5;
    r.RemainMoney = Money::FromUnits(1234500);
    r.Remark = "vip";
    r.EndTm = 46388.5;
    r.MemberDot = 120;
    return r;
}

// Fills the numbers, dates and texts that HandWriteHolder lays out, the guardian's included, so
// both codecs have a value to carry in each slot. The longest text, the 13 characters of Detail,
// takes 26 of its 35 bytes in GBK.
GCardHolderRecord Holder() {
    GCardHolderRecord r;
    r.CardNumber = "G000031";
    r.CardType = 1;
    r.OpenDate = 46023.5;
    r.ValidUntil = 46388.5;
    r.PubCode = "P01";
    r.PubName = "星光网吧";
    r.Name = "王小明";
    r.CertificateType = "11";
    r.CertificateID = "110101199001011234";
    r.Company = "北京星光科技有限公司";
    r.Country = "中国";
    r.Detail = "北京市海淀区中关村大街一号";
    r.Birthday = 32874.0;
    r.Password = "123456";
    r.Sex = 1;
    r.GuardianName = "王大明";
    r.GuardianSex = 0;
    r.GuardianBirthday = 22000.0;
    r.GuardianCertificateType = "11";
    r.GuardianCertificateID = "110101196501011234";
    r.GuardianRelation = "父子";
    r.GuardianPhone = "13800138000";
    return r;
}

// The codec of request 96 as it was written by hand: one accessor call per field.
void HandWriteMember(NetPacket& packet, const requestbody::MemberInfoRecord& r) {
    // The fields lie without gaps: each text starts where the one before ended (0 + 13 = 13, 13 +
    // 17 = 30) up to 89 + 15 = 104, where the eight-byte date and currency slots follow at 104 and
    // 112. A changed size moves the offsets after it, here and in HandReadMember.
    packet.SetText(0, 13, r.MemberID);
    packet.SetText(13, 17, r.MemberType);
    packet.SetText(30, 11, r.Name);
    packet.SetText(41, 3, r.CertificateType);
    packet.SetText(44, 19, r.CertificateID);
    packet.SetText(63, 15, r.Company);
    packet.SetText(78, 11, r.Country);
    packet.SetText(89, 15, r.Detail);
    packet.SetDate(104, r.OpenDate);
    packet.SetCurrency(112, r.RemainMoney.Units());
    packet.SetText(120, 16, r.Remark);
    packet.SetDate(136, r.EndTm);
    packet.SetNetInt32(144, r.MemberDot);
}

requestbody::MemberInfoRecord HandReadMember(const NetPacket& packet) {
    // Mirrors HandWriteMember slot by slot with the same offsets and sizes. The money goes back
    // through FromUnits, the inverse of the Units call made when writing, so no rounding comes in
    // between.
    requestbody::MemberInfoRecord r;
    r.MemberID = packet.Text(0, 13);
    r.MemberType = packet.Text(13, 17);
    r.Name = packet.Text(30, 11);
    r.CertificateType = packet.Text(41, 3);
    r.CertificateID = packet.Text(44, 19);
    r.Company = packet.Text(63, 15);
    r.Country = packet.Text(78, 11);
    r.Detail = packet.Text(89, 15);
    r.OpenDate = packet.Date(104);
    r.RemainMoney = Money::FromUnits(packet.Currency(112));
    r.Remark = packet.Text(120, 16);
    r.EndTm = packet.Date(136);
    r.MemberDot = packet.NetInt32(144);
    return r;
}

// The holder's codec as it was written by hand: GBK slots and the raw bytes of the dates.
void PutText(std::string& bytes, std::size_t at, std::size_t size, const std::string& utf8) {
    // The conversion comes before the slot is written, because the slot size counts GBK bytes:
    // three Chinese characters are 9 bytes in UTF-8 but 6 in GBK.
    text::WriteSlot(bytes.data() + at, size, text::GbkFromUtf8(utf8));
}
void PutDate(std::string& bytes, std::size_t at, double date) {
    // Copies the eight bytes of the double in the machine's own byte order. memcpy asks for no
    // alignment and breaks no aliasing rule, which a cast of the char pointer to double* would.
    std::memcpy(bytes.data() + at, &date, sizeof date);
}

std::string HandWriteHolder(const GCardHolderRecord& r) {
    // The zero fill gives the bytes that no field covers a fixed value: 12 to 15 before the first
    // date and 276 to 279 before GuardianBirthday. HolderRead_HandWritten compares the whole
    // string with ToBytes, so the gaps count as well. The last text ends at 321 + 31 = 352.
    std::string b(GCardHolderRecord::kSize, '\0');
    PutText(b, 0, 11, r.CardNumber);
    b[11] = static_cast<char>(r.CardType);
    PutDate(b, 16, r.OpenDate);
    PutDate(b, 24, r.ValidUntil);
    PutText(b, 32, 11, r.PubCode);
    PutText(b, 43, 31, r.PubName);
    PutText(b, 74, 31, r.Name);
    PutText(b, 105, 3, r.CertificateType);
    PutText(b, 108, 19, r.CertificateID);
    PutText(b, 127, 31, r.Company);
    PutText(b, 158, 31, r.Country);
    PutText(b, 189, 35, r.Detail);
    PutDate(b, 224, r.Birthday);
    PutText(b, 232, 11, r.Password);
    b[243] = static_cast<char>(r.Sex);
    PutText(b, 244, 31, r.GuardianName);
    b[275] = static_cast<char>(r.GuardianSex);
    PutDate(b, 280, r.GuardianBirthday);
    PutText(b, 288, 3, r.GuardianCertificateType);
    PutText(b, 291, 19, r.GuardianCertificateID);
    PutText(b, 310, 11, r.GuardianRelation);
    PutText(b, 321, 31, r.GuardianPhone);
    return b;
}

std::string GetText(const std::string& bytes, std::size_t at, std::size_t size) {
    // Undoes PutText in reverse order: first the slot's GBK bytes are read, then they are
    // converted to UTF-8.
    return text::Utf8FromGbk(text::ReadSlot(bytes.data() + at, size));
}
double GetDate(const std::string& bytes, std::size_t at) {
    double date;
    std::memcpy(&date, bytes.data() + at, sizeof date);
    return date;
}

GCardHolderRecord HandReadHolder(const std::string& b) {
    GCardHolderRecord r;
    r.CardNumber = GetText(b, 0, 11);
    // The cast through uint8_t keeps a code above 127 positive where char is signed: 200 is stored
    // as the char -56 and comes back as 200.
    r.CardType = static_cast<std::uint8_t>(b[11]);
    r.OpenDate = GetDate(b, 16);
    r.ValidUntil = GetDate(b, 24);
    r.PubCode = GetText(b, 32, 11);
    r.PubName = GetText(b, 43, 31);
    r.Name = GetText(b, 74, 31);
    r.CertificateType = GetText(b, 105, 3);
    r.CertificateID = GetText(b, 108, 19);
    r.Company = GetText(b, 127, 31);
    r.Country = GetText(b, 158, 31);
    r.Detail = GetText(b, 189, 35);
    r.Birthday = GetDate(b, 224);
    r.Password = GetText(b, 232, 11);
    r.Sex = static_cast<std::uint8_t>(b[243]);
    r.GuardianName = GetText(b, 244, 31);
    r.GuardianSex = static_cast<std::uint8_t>(b[275]);
    r.GuardianBirthday = GetDate(b, 280);
    r.GuardianCertificateType = GetText(b, 288, 3);
    r.GuardianCertificateID = GetText(b, 291, 19);
    r.GuardianRelation = GetText(b, 310, 11);
    r.GuardianPhone = GetText(b, 321, 31);
    return r;
}

void RequestBodyWrite_Description(benchmark::State& state) {
    const auto member = Member();
    for (auto _ : state) {
        // A fresh packet is built in each iteration, so its construction is timed too. The
        // hand-written twin does the same, which leaves the codec as the difference between the
        // two figures.
        NetPacket packet(CmdAddMember);
        packet.Put(member);
        // Marks the bytes as used; otherwise the compiler could drop writes whose result nobody
        // reads.
        benchmark::DoNotOptimize(packet.Bytes());
    }
}
// Registration happens before main, and benchmarks run in the order they are registered, so each
// pair stands together in the report.
BENCHMARK(RequestBodyWrite_Description);

void RequestBodyWrite_HandWritten(benchmark::State& state) {
    const auto member = Member();
    for (auto _ : state) {
        NetPacket packet(CmdAddMember);
        HandWriteMember(packet, member);
        benchmark::DoNotOptimize(packet.Bytes());
    }
}
BENCHMARK(RequestBodyWrite_HandWritten);

void RequestBodyRead_Description(benchmark::State& state) {
    // The packet is made once, outside the timed loop, and both readers decode one made by this
    // same call.
    const NetPacket packet = PacketOf(CmdAddMember, Member());
    for (auto _ : state) {
        auto member = packet.Get<requestbody::MemberInfoRecord>();
        benchmark::DoNotOptimize(member);
    }
}
BENCHMARK(RequestBodyRead_Description);

void RequestBodyRead_HandWritten(benchmark::State& state) {
    const NetPacket packet = PacketOf(CmdAddMember, Member());
    for (auto _ : state) {
        auto member = HandReadMember(packet);
        benchmark::DoNotOptimize(member);
    }
}
BENCHMARK(RequestBodyRead_HandWritten);

void HolderWrite_Description(benchmark::State& state) {
    const auto holder = Holder();
    for (auto _ : state) {
        auto bytes = holder.ToBytes();
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(HolderWrite_Description);

void HolderWrite_HandWritten(benchmark::State& state) {
    const auto holder = Holder();
    for (auto _ : state) {
        auto bytes = HandWriteHolder(holder);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(HolderWrite_HandWritten);

void HolderRead_Description(benchmark::State& state) {
    // Both holder readers start from the bytes of ToBytes, so they decode the same input whichever
    // writer is being studied.
    const std::string bytes = Holder().ToBytes();
    for (auto _ : state) {
        auto holder = GCardHolderRecord::FromBytes(bytes);
        benchmark::DoNotOptimize(holder);
    }
}
BENCHMARK(HolderRead_Description);

void HolderRead_HandWritten(benchmark::State& state) {
    const std::string bytes = Holder().ToBytes();
    // Runs once before the timing. If a single byte differs, SkipWithError makes the loop below
    // run no iteration and the report shows the error instead of a time, so the two holder codecs
    // are not compared over different layouts.
    if (HandWriteHolder(Holder()) != bytes) state.SkipWithError("the two writers differ");
    for (auto _ : state) {
        auto holder = HandReadHolder(bytes);
        benchmark::DoNotOptimize(holder);
    }
}
BENCHMARK(HolderRead_HandWritten);

}  // namespace

BENCHMARK_MAIN();
