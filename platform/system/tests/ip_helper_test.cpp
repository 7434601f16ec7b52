#include "system/ip_helper.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <vector>

#include "system/recording_system.h"

namespace {

MIB_IPFORWARDROW Row(const char* dest, const char* mask, const char* via) {
    MIB_IPFORWARDROW row{};
    row.dwForwardDest = inet_addr(dest);
    row.dwForwardMask = inet_addr(mask);
    row.dwForwardNextHop = inet_addr(via);
    row.dwForwardType = MIB_IPROUTE_TYPE_INDIRECT;
    return row;
}

}  // namespace

TEST(IpForwardTable, SizeQueryReportsTheBytesOfEveryRow) {
    pcsystem::ScopedRecordingSystem system;
    std::vector<MIB_IPFORWARDROW> rows;
    for (int i = 0; i < 31; ++i) {
        std::string dest = "10.1." + std::to_string(i) + ".0";
        rows.push_back(Row(dest.c_str(), "255.255.255.0", "10.0.0.1"));
    }
    rows.push_back(Row("0.0.0.0", "0.0.0.0", "10.0.0.1"));
    system->SetRoutes(rows);

    ULONG size = 0;
    EXPECT_EQ(GetIpForwardTable(nullptr, &size, TRUE), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(size, IpForwardTableSize(32));
    EXPECT_EQ(IpForwardTableSize(20), 1124u);

    ULONG small = IpForwardTableSize(20);
    std::vector<unsigned char> buffer(small);
    auto* table = reinterpret_cast<PMIB_IPFORWARDTABLE>(buffer.data());
    EXPECT_EQ(GetIpForwardTable(table, &small, TRUE), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(small, size);

    buffer.resize(size);
    table = reinterpret_cast<PMIB_IPFORWARDTABLE>(buffer.data());
    ASSERT_EQ(GetIpForwardTable(table, &size, TRUE), NO_ERROR);
    ASSERT_EQ(table->dwNumEntries, 32u);
    EXPECT_EQ(table->table[0].dwForwardDest, 0u);  // sorted: the default route first
    EXPECT_EQ(table->table[1].dwForwardDest, inet_addr("10.1.0.0"));
    EXPECT_EQ(table->table[31].dwForwardDest, inet_addr("10.1.30.0"));
    EXPECT_EQ(GetIpForwardTable(table, nullptr, TRUE), ERROR_INVALID_PARAMETER);
}

TEST(IpForwardTable, OnlyDefaultRoutesAndTheirHostFormChange) {
    pcsystem::ScopedRecordingSystem system;
    auto lan = Row("10.1.0.0", "255.255.255.0", "10.0.0.1");
    auto gateway = Row("0.0.0.0", "0.0.0.0", "10.0.0.1");
    system->SetRoutes({lan, gateway});
    EXPECT_EQ(DeleteIpForwardEntry(&lan), ERROR_ACCESS_DENIED);
    EXPECT_EQ(DeleteIpForwardEntry(&gateway), NO_ERROR);
    EXPECT_EQ(DeleteIpForwardEntry(&gateway), ERROR_NOT_FOUND);
    gateway.dwForwardMask = 0xFFFFFFFF;
    EXPECT_EQ(SetIpForwardEntry(&gateway), NO_ERROR);
    EXPECT_EQ(SetIpForwardEntry(&gateway), NO_ERROR);  // already there: replaced
    system->FailNextAdd(ERROR_GEN_FAILURE);
    auto other = Row("0.0.0.0", "0.0.0.0", "10.0.0.2");
    EXPECT_EQ(SetIpForwardEntry(&other), ERROR_GEN_FAILURE);
    EXPECT_EQ(system->Routes().size(), 2u);
}
