// The card code reader through its interface and its connection point, with the events a sink
// of the server receives.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "CountedDouble.h"
#include "Sappeta.h"
#include "SappetaPtr.h"
#include "SappetaTest.h"
#include "com/bstr.h"
#include "profile/private_profile.h"

namespace {

using Log = std::vector<std::string>;

// The server's sink: writes every event into a log shared by all sinks of a test.
class ReaderSink final : public CountedDouble<ReaderSink, ICodeReaderEvent> {
public:
    // An empty name is for tests with one sink, whose events go into the log bare. Tests with
    // several sinks pass names so that the shared log shows who heard what, and in which order.
    ReaderSink(Log* log, std::string name = "") : log_(log), name_(std::move(name)) {}

    // Logs user and mode in one text, so user 123 in mode 1 becomes "N:123:1". The tests compare
    // these texts literally.
    HRESULT STDMETHODCALLTYPE NormalUserCmd(BSTR UserID, SHORT UseMode) override {
        Note("N:" + com::Utf8FromBstr(UserID) + ":" + std::to_string(UseMode));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE MemberUserCmd(BSTR, BSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE StafferUserCmd(BSTR) override { return S_OK; }
    // The event is logged before the hook runs, so a sink that disconnects itself in the hook
    // still has this event on record. The return value is a field so that a test can make the sink
    // answer with a failure.
    HRESULT STDMETHODCALLTYPE Refresh(BSTR Buffer) override {
        Note("R:" + com::Utf8FromBstr(Buffer));
        if (onRefresh) onRefresh();
        return result;
    }
    HRESULT STDMETHODCALLTYPE LimitTmUserCmd(BSTR) override { return S_OK; }

    std::function<void()> onRefresh;
    HRESULT result = S_OK;

private:
    void Note(const std::string& event) {
        log_->push_back(name_.empty() ? event : name_ + ">" + event);
    }
    // Not owned. The log has to outlive the last event raised, which holds because it belongs to
    // the fixture and the sinks are local to the tests.
    Log* log_;
    std::string name_;
};

// An object that has no event interface.
class BareUnknown final : public IUnknown {
public:
    // Success hands out the pointer without counting a reference, because the object lives on a
    // test's stack and its counts are constants.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        *object = nullptr;
        // The out pointer is already null here, so a refused request leaves no stale pointer with
        // the caller.
        if (!(iid == IID_IUnknown)) return E_NOINTERFACE;
        *object = this;
        return S_OK;
    }
    // Constant, non-zero counts: a caller may pair AddRef and Release as usual and nothing is ever
    // deleted.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
};

struct CardRecord {
    std::string card, user;  // written as given: an 11-byte text fills its slot without a NUL
};

// ProxIDMap.dat as the card-issuing software writes it.
void WriteCardMap(const std::string& path, std::int32_t count,
                  const std::vector<CardRecord>& records, std::size_t cutAt = SIZE_MAX) {
    // The header is 20 bytes, with the record count in bytes 8 to 11, low byte first, and zeros
    // elsewhere. A count of 2 is written as 02 00 00 00 and -1 as FF FF FF FF; the unsigned cast
    // keeps the shifts of a negative count free of sign bits.
    std::string bytes(20, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[8 + i] = static_cast<char>((static_cast<std::uint32_t>(count) >> (8 * i)) & 0xFF);
    // A record is two slots of 11 bytes, the card at 0 and the user at 11. Text of ten characters
    // leaves one NUL in its slot, text of eleven leaves none, and longer text is cut. The replaced
    // and the new part have equal length, so the record stays at 22 bytes.
    for (const auto& r : records) {
        std::string record(22, '\0');
        record.replace(0, std::min<std::size_t>(r.card.size(), 11), r.card.substr(0, 11));
        record.replace(11, std::min<std::size_t>(r.user.size(), 11), r.user.substr(0, 11));
        bytes += record;
    }
    // cutAt is the file length to keep; its default keeps the whole file. The stream is a
    // temporary that closes at the end of this statement, so the file is complete when the
    // function returns.
    std::ofstream(path, std::ios::binary) << bytes.substr(0, std::min(cutAt, bytes.size()));
}

// Gives a test a new reader together with its connection point for ICodeReaderEvent. No sink is
// connected at first; a test calls Connect when it wants to listen.
class CodeReader : public SappetaTest {
protected:
    // A fatal failure in here keeps GoogleTest from running the test body, so the tests use these
    // three pointers without checking them again.
    void SetUp() override {
        SappetaTest::SetUp();
        ASSERT_EQ(com::CreateInstance(CLSID_bus_CodeReaderC, reader_), S_OK);
        ASSERT_EQ(reader_.As(container_), S_OK);
        ASSERT_EQ(container_->FindConnectionPoint(IID_ICodeReaderEvent, point_.Out()), S_OK);
    }

    // After this call the sink has two references, one held by the reader and one returned to the
    // test. The checks are EXPECT because ASSERT needs a function that returns void.
    com::ComPtr<ReaderSink> Connect(const std::string& name = "") {
        com::ComPtr<ReaderSink> sink(new ReaderSink(&log_, name));
        DWORD cookie = 0;
        EXPECT_EQ(point_->Advise(sink.get(), &cookie), S_OK);
        EXPECT_NE(cookie, 0u);
        cookies_.push_back(cookie);
        return sink;
    }
    // Feeds the reader one character at a time, as keystrokes arrive. In the strings '\r' is the
    // enter key and '\b' is backspace.
    void Type(const std::string& keys) {
        for (char key : keys) reader_.InputChar(static_cast<BYTE>(key));
    }
    // Changes the file alone. The reader takes up the new code at its next Load.
    void WriteLanCode(const char* lanCode) {
        ASSERT_TRUE(WritePrivateProfileString("ServerSetting", "LANCode", lanCode,
                                              PathOf("corvala.cfg").c_str()));
    }

    Ibus_CodeReaderCPtr reader_;
    com::ComPtr<IConnectionPointContainer> container_;
    com::ComPtr<IConnectionPoint> point_;
    // In the order of the Connect calls, so cookies_[0] belongs to the first sink connected, also
    // after that sink has left.
    std::vector<DWORD> cookies_;
    Log log_;
};

// With no Load, the dividing code is 500. For "123\r" the digits give three refreshes, enter gives
// a fourth with the number, then come the command and a refresh that still shows 123. The buffer
// is empty by then, so a following 4 gives "R:4" and not "R:1234".
TEST_F(CodeReader, KeystrokeSequencesRaiseRefreshAndCommands) {
    struct Case {
        const char* name;
        std::string keys;
        Log events;
    } cases[] = {
        {"two digits are too few", "12\r", {"R:1", "R:12", "R:"}},
        {"a user number, then a new buffer",
         "123\r4",
         {"R:1", "R:12", "R:123", "R:123", "N:123:1", "R:123", "R:4"}},
        {"a number at or after the code is an Internet user",
         "500\r",
         {"R:5", "R:50", "R:500", "R:500", "N:500:2", "R:500"}},
        {"a letter empties the buffer", "12a3", {"R:1", "R:12", "R:", "R:3"}},
        {"backspace on an empty buffer", "\b", {"R:"}},
        {"backspace removes the last digit", "123\b\r", {"R:1", "R:12", "R:123", "R:12", "R:"}},
        {"enter alone", "\r", {"R:"}},
    };
    // A new reader for each case, since a sequence may leave digits behind: "12a3" ends with 3 in
    // the buffer, which would lead the next case's input.
    for (const auto& c : cases) {
        ASSERT_EQ(com::CreateInstance(CLSID_bus_CodeReaderC, reader_), S_OK);
        ASSERT_EQ(reader_.As(container_), S_OK);
        ASSERT_EQ(container_->FindConnectionPoint(IID_ICodeReaderEvent, point_.Out()), S_OK);
        auto sink = Connect();
        log_.clear();
        Type(c.keys);
        EXPECT_EQ(log_, c.events) << c.name;
    }
}

// Eleven digits are typed, and the eleventh pushes the leading 1 out at the front.
TEST_F(CodeReader, BufferKeepsTheLastTenDigits) {
    auto sink = Connect();
    Type("12345678901");
    EXPECT_EQ(log_.back(), "R:2345678901");
}

TEST_F(CodeReader, LanCodeIsReadOnceFromTheSettingsFile) {
    auto sink = Connect();
    WriteLanCode("300");
    reader_.Load(PathOf("corvala.cfg"));
    // If the reader looked at the file again, 299 would lie above the code 100 and come out as
    // mode 2.
    WriteLanCode("100");  // not seen until the next Load
    Type("299\r3000\r");
    // Index 4 is the command: three digits give entries 0 to 2 and the enter key gives entry 3.
    EXPECT_EQ(log_[4], "N:299:1");
    EXPECT_EQ(log_.back(), "R:3000");
    EXPECT_EQ(log_[log_.size() - 2], "N:3000:2");

    // A missing file or key gives "500".
    for (const char* file : {"absent.cfg", "corvala.cfg"}) {
        // A null value deletes the key. The code 300 from the Load above is still in force on the
        // first pass and would make 499 a mode 2 user, so mode 1 shows that Load went back to 500
        // instead of keeping the old value.
        ASSERT_TRUE(WritePrivateProfileString("ServerSetting", "LANCode", nullptr,
                                              PathOf("corvala.cfg").c_str()));
        reader_.Load(PathOf(file));
        log_.clear();
        Type("499\r");
        EXPECT_EQ(log_[4], "N:499:1") << file;
    }
}

TEST_F(CodeReader, CardNumberIsDeliveredAsItsUserNumber) {
    WriteCardMap(PathOf("ProxIDMap.dat"), 2, {{"0001234567", "88"}, {"0007654321", "100"}});
    reader_.LoadProxID(PathOf("ProxIDMap.dat"));
    auto sink = Connect();
    Type("0001234567\r");
    // The last four events are the refresh with the card, the refresh with its user, the command
    // and the closing refresh. User 88 is delivered although two typed digits would be too few,
    // and in mode 2 although 88 is below 500.
    EXPECT_EQ(std::vector<std::string>(log_.end() - 4, log_.end()),
              (Log{"R:0001234567", "R:88", "N:88:2", "R:88"}));
    log_.clear();
    Type("0009999999\r");  // unknown card: dropped
    EXPECT_EQ(log_.back(), "R:");
    // The sink has no name, so the first character of an entry is the kind of event.
    for (const auto& event : log_) EXPECT_NE(event[0], 'N') << event;
}

TEST_F(CodeReader, WithoutCardMapCardsAreDroppedAndTypedNumbersWork) {
    WriteCardMap(PathOf("ProxIDMap.dat"), 1, {{"0001234567", "88"}});
    reader_.LoadProxID(PathOf("ProxIDMap.dat"));
    // This load fails and from here on typed cards are dropped, even though the entries of the
    // first load are still in the map.
    reader_.LoadProxID(PathOf("absent.dat"));
    auto sink = Connect();
    Type("0001234567\r");
    EXPECT_EQ(log_.back(), "R:");
    Type("123\r");
    EXPECT_EQ(log_[log_.size() - 2], "N:123:1");
    // The lookup member does not ask whether the last load failed.
    EXPECT_EQ(reader_.GetCodeByProxID("0001234567").utf8(), "88");
}

TEST_F(CodeReader, CardMapFileRules) {
    struct Case {
        const char* name;
        std::int32_t count;
        std::vector<CardRecord> records;
        // Length of the written file in bytes; SIZE_MAX leaves it whole. The cut at 20 + 22 + 10 =
        // 52 keeps the header, the first record and 10 of the second record's 22 bytes, while a
        // cut at 10 ends inside the count field.
        std::size_t cutAt;
        // Card and expected user; an empty user means that the card is not in the map.
        std::vector<std::pair<const char*, const char*>> lookups;
    } cases[] = {
        {"a negative count reads as none",
         -1,
         {{"0000000001", "11"}},
         SIZE_MAX,
         {{"0000000001", ""}}},
        {"a file cut short adds the records it has",
         3,
         {{"0000000001", "11"}, {"0000000002", "22"}},
         SIZE_MAX,
         {{"0000000001", "11"}, {"0000000002", "22"}}},
        {"a record cut in the middle is not read",
         2,
         {{"0000000001", "11"}, {"0000000002", "22"}},
         20 + 22 + 10,
         {{"0000000001", "11"}, {"0000000002", ""}}},
        {"a card already present keeps its first user",
         2,
         {{"0000000001", "11"}, {"0000000001", "12"}},
         SIZE_MAX,
         {{"0000000001", "11"}}},
        {"slots without their NUL give ten characters",
         1,
         {{"12345678901", "ABCDEFGHIJK"}},
         SIZE_MAX,
         {{"1234567890", "ABCDEFGHIJ"}, {"12345678901", ""}}},
        {"a header cut short adds nothing", 1, {{"0000000001", "11"}}, 10, {{"0000000001", ""}}},
    };
    for (const auto& c : cases) {
        // Loads add to the map and the first user of a card wins, so a reader shared by the cases
        // would answer with "11" from an earlier case.
        ASSERT_EQ(com::CreateInstance(CLSID_bus_CodeReaderC, reader_), S_OK);
        WriteCardMap(PathOf("ProxIDMap.dat"), c.count, c.records, c.cutAt);
        reader_.LoadProxID(PathOf("ProxIDMap.dat"));
        for (const auto& [card, user] : c.lookups)
            EXPECT_EQ(reader_.GetCodeByProxID(card).utf8(), user) << c.name << ": " << card;
    }
}

// The second file adds card 2 but cannot change card 1, which keeps "11" although the file says
// "99".
TEST_F(CodeReader, EntriesOfAnEarlierLoadStay) {
    WriteCardMap(PathOf("first.dat"), 1, {{"0000000001", "11"}});
    WriteCardMap(PathOf("second.dat"), 2, {{"0000000001", "99"}, {"0000000002", "22"}});
    reader_.LoadProxID(PathOf("first.dat"));
    reader_.LoadProxID(PathOf("second.dat"));
    EXPECT_EQ(reader_.GetCodeByProxID("0000000001").utf8(), "11");
    EXPECT_EQ(reader_.GetCodeByProxID("0000000002").utf8(), "22");
}

// --- The connection point, as every event source of the library has it. ----------------------

TEST_F(CodeReader, FindConnectionPointAnswersOnlyItsEventInterface) {
    // Starts as a non-null value, so the null checked below must have been written by the call.
    IConnectionPoint* other = reinterpret_cast<IConnectionPoint*>(1);
    EXPECT_EQ(container_->FindConnectionPoint(IID_IDutyEvent, &other), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(container_->FindConnectionPoint(IID_ICodeReaderEvent, nullptr), E_POINTER);

    IID iid{};
    EXPECT_EQ(point_->GetConnectionInterface(&iid), S_OK);
    EXPECT_EQ(iid, IID_ICodeReaderEvent);
    com::ComPtr<IConnectionPointContainer> back;
    EXPECT_EQ(point_->GetConnectionPointContainer(back.Out()), S_OK);
    EXPECT_EQ(back.get(), container_.get());

    com::ComPtr<IEnumConnectionPoints> points;
    ASSERT_EQ(container_->EnumConnectionPoints(points.Out()), S_OK);
    // Room for two although one is expected, so that a second connection point would show up in
    // the count. Next hands over a reference with the pointer, which the test releases itself.
    IConnectionPoint* fetched[2] = {};
    ULONG count = 0;
    points->Next(2, fetched, &count);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(fetched[0], point_.get());
    fetched[0]->Release();
}

TEST_F(CodeReader, SinkWithoutTheEventInterfaceCannotConnect) {
    BareUnknown bare;
    // A value other than zero, to show that a failed Advise clears the cookie.
    DWORD cookie = 77;
    EXPECT_EQ(point_->Advise(&bare, &cookie), CONNECT_E_CANNOTCONNECT);
    EXPECT_EQ(cookie, 0u);
    EXPECT_EQ(point_->Advise(nullptr, &cookie), E_POINTER);
}

TEST_F(CodeReader, FreedSlotIsTakenByTheNextSinkAndCalledFirst) {
    auto first = Connect("first");
    auto second = Connect("second");
    ASSERT_EQ(point_->Unadvise(cookies_[0]), S_OK);
    EXPECT_EQ(first->References(), 1u);  // only the test's own
    Type("1");
    EXPECT_EQ(log_, (Log{"second>R:1"}));

    // The third sink gets the first one's slot and is therefore called before the second. Events
    // follow slot order and not the order of connecting; the buffer still holds the 1 typed
    // before, hence "12".
    auto third = Connect("third");
    log_.clear();
    Type("2");
    EXPECT_EQ(log_, (Log{"third>R:12", "second>R:12"}));

    com::ComPtr<IEnumConnections> connections;
    ASSERT_EQ(point_->EnumConnections(connections.Out()), S_OK);
    CONNECTDATA data[3] = {};
    ULONG count = 0;
    // Three are asked for and two come, in the same order as the events. Every returned entry
    // carries a reference to its sink that the caller has to release.
    connections->Next(3, data, &count);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(data[0].dwCookie, cookies_[2]);
    EXPECT_EQ(data[1].dwCookie, cookies_[1]);
    for (ULONG i = 0; i < count; ++i) data[i].pUnk->Release();
}

TEST_F(CodeReader, UnadviseOfAnUnknownCookieFails) {
    auto sink = Connect();
    // A cookie that was not handed out. The two calls after it show that a cookie works once: the
    // first frees the slot, the second finds nothing.
    EXPECT_EQ(point_->Unadvise(cookies_[0] + 1000), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(point_->Unadvise(cookies_[0]), S_OK);
    EXPECT_EQ(point_->Unadvise(cookies_[0]), CONNECT_E_NOCONNECTION);
}

TEST_F(CodeReader, FailingOrLeavingSinkStopsNoOther) {
    auto first = Connect("first");
    auto second = Connect("second");
    first->result = E_FAIL;
    const DWORD firstCookie = cookies_[0];
    // Runs while the reader is still calling its sinks. Unadvise drops the reader's reference, and
    // the test's own pointer keeps the sink alive until its Refresh has returned.
    first->onRefresh = [&] { point_->Unadvise(firstCookie); };
    Type("123\r");
    // The first sink leaves during its first event; the second hears everything.
    EXPECT_EQ(log_.front(), "first>R:1");
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "second>N:123:1"), 1);
    // One event for the first sink, and for the second the six that "123\r" raises: four
    // refreshes, the command and the closing refresh.
    EXPECT_EQ(log_.size(), 1u + 6u);
}

TEST_F(CodeReader, WithNoSinkTheReaderStillWorks) {
    Type("123\r");  // nothing to hear it
    auto sink = Connect();
    Type("4");
    EXPECT_EQ(log_, (Log{"R:4"}));  // the delivered number was reset
}

TEST_F(CodeReader, DestroyedReaderReleasesItsSinks) {
    auto sink = Connect();
    EXPECT_EQ(sink->References(), 2u);
    // The connection point and the container are pointers into the same reader, so all three must
    // be let go before it is destroyed and gives up its reference to the sink.
    point_.Reset();
    container_.Reset();
    reader_.Reset();
    EXPECT_EQ(sink->References(), 1u);
}

}  // namespace
