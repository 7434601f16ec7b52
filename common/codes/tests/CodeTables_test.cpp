#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

#include "common_codes/CodeTables.h"
#include "common_settings/CorvalaConfig.h"
#include "common_settings/MachineTypeItem.h"

namespace {

TEST(CodeTables, EveryCodeHasItsTextAndAnUnknownOneNone) {
    const codes::CodeTables tables("/nonexistent/corvala.cfg");
    struct Case {
        std::string text, expected;
    } cases[] = {
        {tables.GetPaymentModeName(1), "现金现结"},
        {tables.GetPaymentModeName(2), "会员储值卡现结"},
        {tables.GetPaymentModeName(3), "结帐时结算"},
        {tables.GetPaymentModeName(0), ""},
        {tables.GetPaymentModeName(4), ""},
        {tables.GetIncomeTypeName(1), "普通用户消费收入"},
        {tables.GetIncomeTypeName(2), "会员现金消费收入"},
        {tables.GetIncomeTypeName(3), ""},
        {tables.GetIncomeTypeName(4), "会员储值卡预收金收入"},
        {tables.GetIncomeTypeName(5), "包时间卡销售收入"},
        {tables.GetIncomeTypeName(6), "小商品销售(现结)"},
        {tables.GetIncomeTypeName(7), "其它收入"},
        {tables.GetIncomeTypeName(8), "会员提取现金"},
        {tables.GetIncomeTypeName(9), ""},
        {tables.GetUseModeName(0), ""},
        {tables.GetUseModeName(1), "局域网"},
        {tables.GetUseModeName(2), "互联网"},
        {tables.GetCertificateTypeName("11"), "身份证"},
        {tables.GetCertificateTypeName("94"), "护照"},
        {tables.GetCertificateTypeName("88"), "一卡通卡"},
        {tables.GetCertificateTypeName(""), ""},
        {tables.GetCertificateTypeName("00"), ""},
        // A missing settings file has no machine types.
        {tables.GetMachineTypeName(0), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST(CodeTables, MachineTypesAreReadFromTheSettingsFileEachTime) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("codes-" + std::to_string(getpid()) + "-corvala.cfg"))
                                 .string();
    std::filesystem::remove(path);
    const codes::CodeTables tables(path);
    profile::ProfileBatch batch;
    batch.WriteString("MachineType", "Count", "3");
    WriteRecord(batch, "MachineType", "MachineType0", MachineTypeItem{"普通机器", 0});
    WriteRecord(batch, "MachineType", "MachineType1", MachineTypeItem{"包间<VIP>", 7});
    // A damaged item is passed over, and an item beyond Count is not read.
    batch.WriteString("MachineType", "MachineType2", "00FF");
    WriteRecord(batch, "MachineType", "MachineType3", MachineTypeItem{"多余", 9});
    ASSERT_TRUE(batch.Commit(path.c_str()));
    EXPECT_EQ(tables.GetMachineTypeName(0), "普通机器");
    EXPECT_EQ(tables.GetMachineTypeName(7), "包间<VIP>");
    EXPECT_EQ(tables.GetMachineTypeName(9), "");
    EXPECT_EQ(settings::MachineTypeCode(CorvalaConfig(path), "包间<VIP>"), 7);
    EXPECT_EQ(settings::MachineTypeCode(CorvalaConfig(path), "多余"), 0);

    profile::ProfileBatch change;
    WriteRecord(change, "MachineType", "MachineType1", MachineTypeItem{"大厅", 7});
    ASSERT_TRUE(change.Commit(path.c_str()));
    EXPECT_EQ(tables.GetMachineTypeName(7), "大厅");
    std::filesystem::remove(path);
}

}  // namespace
