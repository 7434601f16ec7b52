// The machine table from the machine list of corvala.cfg, through its interfaces.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Sappeta.h"
#include "SappetaPtr.h"
#include "SappetaTest.h"
#include "UserTableDouble.h"
#include "com/bstr.h"
#include "com/variant.h"
#include "profile/private_profile.h"

namespace {

// Source for one MachineItem. Fields a test leaves out are zero or empty in the record.
struct Machine {
    std::string machineID, ipAddr;
    short machineType = 0;
    unsigned char mac[6] = {};
};

// The 42-byte MachineItem as the server's settings page writes it.
std::vector<unsigned char> Record(const Machine& m) {
    // Number in bytes 0 to 16, address in 17 to 33, type in 34 and 35 with the low byte first, MAC
    // in 36 to 41. Type 3 is written as 03 00. The vector starts zeroed, so a text shorter than
    // its 17 bytes ends in a NUL.
    std::vector<unsigned char> record(42, 0);
    std::memcpy(record.data(), m.machineID.data(), std::min<std::size_t>(m.machineID.size(), 17));
    std::memcpy(record.data() + 17, m.ipAddr.data(), std::min<std::size_t>(m.ipAddr.size(), 17));
    record[34] = static_cast<unsigned char>(m.machineType & 0xFF);
    record[35] = static_cast<unsigned char>((m.machineType >> 8) & 0xFF);
    std::memcpy(record.data() + 36, m.mac, 6);
    return record;
}

// Set-up creates an empty table and loads nothing. A test writes corvala.cfg first and then calls
// Init, which reads it.
class Machines : public SappetaTest {
protected:
    void SetUp() override {
        SappetaTest::SetUp();
        config_ = PathOf("corvala.cfg");
        ASSERT_EQ(com::CreateInstance(CLSID_bus_MachinesC, machines_), S_OK);
    }

    // The keys count from zero, IP0 for the first item, whereas GetItem counts from one.
    // WritePrivateProfileStruct stores the bytes as hex digits with a checksum, by which a damaged
    // entry is recognised on reading.
    void WriteItem(int index, const Machine& m) {
        const std::vector<unsigned char> record = Record(m);
        ASSERT_TRUE(WritePrivateProfileStruct("IPAddr", ("IP" + std::to_string(index)).c_str(),
                                              record.data(), record.size(), config_.c_str()));
    }
    // Separate from the items, so that a test can write a count that does not match them.
    void WriteCount(int count) {
        ASSERT_TRUE(WritePrivateProfileString("IPAddr", "Num", std::to_string(count).c_str(),
                                              config_.c_str()));
    }
    // Overwrites from IP0 upwards. Items of a longer earlier list stay in the file beyond the new
    // count.
    void WriteList(const std::vector<Machine>& list) {
        WriteCount(static_cast<int>(list.size()));
        for (std::size_t i = 0; i < list.size(); ++i) WriteItem(static_cast<int>(i), list[i]);
    }

    // Takes the one-based position in the table's order, not the index of the item in the file.
    Ibus_MachineCPtr Item(LONG index) {
        com::Variant v = machines_.GetItem(index);
        return com::FromVariant<Ibus_MachineCPtr>(v);
    }
    std::vector<std::string> Order() {
        std::vector<std::string> ids;
        for (LONG i = 1; i <= machines_.GetCount(); ++i)
            ids.push_back(Item(i).GetMachineID().utf8());
        return ids;
    }
    // The result is VT_DISPATCH even when no machine matches; the returned pointer is then empty
    // and tests as false.
    Ibus_MachineCPtr ByIP(const char* ip) {
        com::Variant v = machines_.GetByIPAddr(ip);
        EXPECT_EQ(v.vt, VT_DISPATCH);
        return com::FromVariant<Ibus_MachineCPtr>(v);
    }

    std::string config_;
    Ibus_MachinesCPtr machines_;
};

// Numbers are compared character by character, so "10" comes before "2".
TEST_F(Machines, ItemsAreOrderedByMachineNumberAsText) {
    WriteList({{"1", "10.0.0.1"}, {"10", "10.0.0.10"}, {"2", "10.0.0.2"}, {"9", "10.0.0.9"}});
    machines_.Init(config_, nullptr);
    EXPECT_EQ(Order(), (std::vector<std::string>{"1", "10", "2", "9"}));
}

TEST_F(Machines, LoadedMachineCarriesItsRecordAndFreshState) {
    Machine m{"A01", "192.168.1.21", 3, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0xFE}};
    WriteList({m});
    machines_.Init(config_, nullptr);
    ASSERT_EQ(machines_.GetCount(), 1);
    Ibus_MachineCPtr machine = Item(1);
    EXPECT_EQ(machine.GetMachineID().utf8(), "A01");
    EXPECT_EQ(machine.GetIPAddr().utf8(), "192.168.1.21");
    EXPECT_EQ(machine.GetMachineType(), 3);
    // State, user and the figures below have no place in the 42-byte record; they are what a
    // machine starts with after loading.
    EXPECT_EQ(machine.GetState(), 1);
    EXPECT_EQ(machine.GetUsedBy().utf8(), "");
    EXPECT_EQ(machine.GetProcessNum(), 0);
    EXPECT_EQ(machine.GetFreeDskC(), 0);

    com::Variant mac = machine.GetMapAddr();
    ASSERT_EQ(mac.vt, VT_ARRAY | VT_UI1);
    // Start at -1 so that a lower bound of 0 must come from the call.
    LONG lower = -1, upper = -1;
    SafeArrayGetLBound(mac.parray, 1, &lower);
    SafeArrayGetUBound(mac.parray, 1, &upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 5);
    void* data = nullptr;
    // Access locks the array until SafeArrayUnaccessData, and a locked array cannot be destroyed
    // with its variant. The comparison in between is an EXPECT, so a mismatch does not skip the
    // unlock.
    ASSERT_EQ(SafeArrayAccessData(mac.parray, &data), S_OK);
    EXPECT_EQ(std::memcmp(data, m.mac, 6), 0);
    SafeArrayUnaccessData(mac.parray);
}

TEST_F(Machines, DamagedItemIsLeftOutWithoutShiftingTheOthers) {
    WriteCount(3);
    WriteItem(0, {"1", "10.0.0.1"});
    // Two bytes of hex where a 42-byte record belongs, so this item cannot be read. The item at
    // index 2 must still be reached under its own key.
    ASSERT_TRUE(WritePrivateProfileString("IPAddr", "IP1", "00FF", config_.c_str()));
    WriteItem(2, {"3", "10.0.0.3"});
    machines_.Init(config_, nullptr);
    EXPECT_EQ(Order(), (std::vector<std::string>{"1", "3"}));
}

// The number is the key of the table, so two items numbered 7 make one machine, with the address
// and type of the item read last.
TEST_F(Machines, LaterItemOfTheSameNumberReplacesTheEarlier) {
    WriteList({{"7", "10.0.0.7", 1}, {"7", "10.0.0.77", 2}});
    machines_.Init(config_, nullptr);
    ASSERT_EQ(machines_.GetCount(), 1);
    EXPECT_EQ(Item(1).GetIPAddr().utf8(), "10.0.0.77");
    EXPECT_EQ(Item(1).GetMachineType(), 2);
}

TEST_F(Machines, MissingListGivesNoMachines) {
    for (const char* file : {"corvala.cfg", "absent.cfg"}) {
        // Makes corvala.cfg exist with a different section, while absent.cfg is not there at all.
        // Both have to end in an empty table without an error.
        ASSERT_TRUE(WritePrivateProfileString("ServerSetting", "LANCode", "500", config_.c_str()));
        machines_.Init(PathOf(file), nullptr);
        EXPECT_EQ(machines_.GetCount(), 0) << file;
        EXPECT_FALSE(ByIP("10.0.0.1")) << file;
    }
}

TEST_F(Machines, InitAgainReplacesTheTable) {
    WriteList({{"1", "10.0.0.1"}, {"2", "10.0.0.2"}});
    machines_.Init(config_, nullptr);
    Ibus_MachineCPtr kept = Item(1);  // a reference the server still holds stays usable
    // The count drops to 1 and IP1 of the first list is still in the file. Machine 2 must vanish
    // all the same, because reading stops at the count.
    WriteList({{"5", "10.0.0.5"}});
    machines_.Init(config_, nullptr);
    EXPECT_EQ(Order(), (std::vector<std::string>{"5"}));
    EXPECT_EQ(kept.GetMachineID().utf8(), "1");
}

TEST_F(Machines, LookupsByNumberAndAddress) {
    // Machines 20 and 100 share an address. As text "100" sorts before "20", so 100 is found
    // although 20 stands first in the file.
    WriteList({{"20", "10.0.0.5"}, {"3", "10.0.0.3"}, {"100", "10.0.0.5"}});
    machines_.Init(config_, nullptr);
    // Two machines with one address: the first in number order.
    EXPECT_EQ(ByIP("10.0.0.5").GetMachineID().utf8(), "100");
    EXPECT_FALSE(ByIP("10.0.0.05"));  // no normalisation of the address

    com::Variant found = machines_.GetByMachineID("3");
    EXPECT_EQ(com::FromVariant<Ibus_MachineCPtr>(found).GetIPAddr().utf8(), "10.0.0.3");
    // A miss is a VT_DISPATCH variant with a null pointer and not an empty variant, so callers
    // must test the pointer and not the type.
    com::Variant none = machines_.GetByMachineID("4");
    EXPECT_EQ(none.vt, VT_DISPATCH);
    EXPECT_EQ(none.pdispVal, nullptr);
}

TEST_F(Machines, RenamedMachineStaysFiledUnderItsLoadedNumber) {
    WriteList({{"3", "10.0.0.3"}});
    machines_.Init(config_, nullptr);
    // Item gives a pointer to the machine in the table, not a copy, so the new number shows up in
    // later lookups. The table's key does not follow: the machine is found under 3 and reports 8.
    Item(1).PutMachineID("8");
    com::Variant byOld = machines_.GetByMachineID("3");
    EXPECT_EQ(com::FromVariant<Ibus_MachineCPtr>(byOld).GetMachineID().utf8(), "8");
    com::Variant byNew = machines_.GetByMachineID("8");
    EXPECT_EQ(byNew.pdispVal, nullptr);
}

TEST_F(Machines, ItemOutsideOneToCountIsInvalid) {
    WriteList({{"1", "10.0.0.1"}, {"2", "10.0.0.2"}});
    machines_.Init(config_, nullptr);
    // With two machines the valid positions are 1 and 2, so 0 and 3 are the nearest values
    // outside. The raw interface is called here because the test compares the HRESULT.
    for (LONG index : {0, -1, 3}) {
        VARIANT v;
        EXPECT_EQ(machines_->get_Item(index, &v), E_INVALIDARG) << index;
    }
    EXPECT_EQ(machines_->get_Item(1, nullptr), E_POINTER);
    EXPECT_EQ(machines_->GetByIPAddr(com::Bstr("10.0.0.1"), nullptr), E_POINTER);
}

TEST_F(Machines, EachMachineLearnsItsUserFromTheUserTable) {
    WriteList({{"4", "10.0.0.4"}, {"5", "10.0.0.5"}});
    com::ComPtr<UserTableDouble> users(new UserTableDouble());
    // The seat is taken before Init, the call that is handed the user table. Machine 4 has no seat
    // and must keep an empty user.
    users->Seat("5", "20071");
    machines_.Init(config_, users.get());
    com::Variant five = machines_.GetByMachineID("5");
    EXPECT_EQ(com::FromVariant<Ibus_MachineCPtr>(five).GetUsedBy().utf8(), "20071");
    com::Variant four = machines_.GetByMachineID("4");
    EXPECT_EQ(com::FromVariant<Ibus_MachineCPtr>(four).GetUsedBy().utf8(), "");
}

TEST_F(Machines, EmptyOrForeignUserTableSeatsNobody) {
    WriteList({{"5", "10.0.0.5"}});
    com::ComPtr<UserTableDouble> empty(new UserTableDouble());
    Ibus_UtilitiesCPtr utilities;
    ASSERT_EQ(com::CreateInstance(CLSID_bus_UtilitiesC, utilities), S_OK);
    // The second object is a different class that also offers IDispatch but is no user table. Init
    // must accept both and still load the machine.
    for (IDispatch* users :
         {static_cast<IDispatch*>(empty.get()), static_cast<IDispatch*>(utilities.get())}) {
        machines_.Init(config_, users);
        EXPECT_EQ(Item(1).GetUsedBy().utf8(), "");
    }
}

// No list is loaded here: the value is kept independently of the machines.
TEST_F(Machines, SortItemIsKeptForTheServer) {
    machines_.PutCurSortItem(4);
    EXPECT_EQ(machines_.GetCurSortItem(), 4);
}

}  // namespace

TEST_F(Machines, HugeCountReadsOnlyWhatTheSectionHoldsAndSaysSo) {
    WriteList({{"1", "10.0.0.1"}, {"2", "10.0.0.2"}});
    // The largest int, 32768 and a count just two above the items present. WriteCount changes Num
    // alone, so the same two machines are in the file on each pass.
    for (int count : {2147483647, 32768, 4}) {
        WriteCount(count);
        // Capturing starts right before Init and ends right after it, so the text holds what Init
        // wrote to stderr.
        testing::internal::CaptureStderr();
        machines_.Init(config_, nullptr);
        const std::string message = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Order(), (std::vector<std::string>{"1", "2"})) << count;
        // The message must name file, section, key and value, so for a count of 4 it ends this
        // part with "[IPAddr] Num: 4".
        EXPECT_NE(message.find(config_ + ": [IPAddr] Num: " + std::to_string(count)),
                  std::string::npos)
            << message;
    }
}
