// The desk's price settings: the conflict tests, the uncovered conditions, loading and saving
// price.cfg and the reload of the running price standard.
#include "PriceSetting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CServerContext.h"
#include "SettingsRecords.h"
#include "clock/clock.h"
#include "com/dispatch.h"
#include "common_testing/InstalledFolder.h"
#include "profile/private_profile.h"

namespace {

// Bit n of a mask is day n with Sunday as 0, so all seven days give 2^7 - 1 = 127.
constexpr std::int32_t kAllDays = 127;
constexpr std::int32_t kMonday = 1 << 1;
constexpr std::int32_t kTuesday = 1 << 2;
constexpr std::int32_t kSunday = 1 << 0;
constexpr std::int32_t kSaturday = 1 << 6;

// Checks that the hours behind midnight count for the following weekday, both for items already in
// the scheme and for the one being added.
TEST(TimeSectionConflict, HoursAfterMidnightBelongToTheNextWeekday) {
    struct Case {
        const char* what;
        std::vector<TmSectionDiscount> existing;
        TmSectionDiscount added;
        int accepted;
    };
    const TmSectionDiscount night{kAllDays, 23, 7, 80}, morning{kAllDays, 7, 12, 60};
    // The night item marks hour 23 of each day and 0 to 6 of the next, so morning, starting at 7,
    // only touches it. Tuesday 6-8 meets the night at 6 and the morning at 7. Saturday 22-2 marks
    // Sunday 0 and 1, and Sunday 1-3 collides at 1. A new Sunday 23-1 marks Sunday 23 and Monday
    // 0, which leaves an item on Sunday 0-3 untouched.
    const Case cases[] = {
        {"the default pair", {night}, morning, 1},
        {"all days, Monday 0-3 inside the night", {night, morning}, {kMonday, 0, 3, 90}, 0},
        {"all days, Tuesday 6-8 overlaps both", {night, morning}, {kTuesday, 6, 8, 90}, 0},
        {"all days, Monday 12-18 is free", {night, morning}, {kMonday, 12, 18, 90}, 1},
        {"Monday 23-7 takes Tuesday's early hours",
         {{kMonday, 23, 7, 80}},
         {kTuesday, 2, 4, 90},
         0},
        {"Monday 23-7 leaves Monday's early hours", {{kMonday, 23, 7, 80}}, {kMonday, 2, 4, 90}, 1},
        {"Saturday 22-2 runs into Sunday", {{kSaturday, 22, 2, 80}}, {kSunday, 1, 3, 90}, 0},
        {"a new item crossing midnight is judged the same way",
         {{kTuesday, 0, 3, 80}},
         {kMonday, 23, 1, 90},
         0},
        {"a new Sunday night item leaves Sunday morning alone",
         {{kSunday, 0, 3, 80}},
         {kSunday, 23, 1, 90},
         1},
        {"equal hours occupy nothing", {{kMonday, 5, 5, 80}}, {kMonday, 0, 23, 90}, 1},
        {"an item with equal hours never conflicts",
         {{kAllDays, 0, 23, 80}},
         {kAllDays, 8, 8, 90},
         1},
        {"Monday 8-12 after Monday 10-14", {{kMonday, 10, 14, 80}}, {kMonday, 8, 12, 90}, 0},
        {"touching hours share none", {{kMonday, 10, 14, 80}}, {kMonday, 14, 16, 90}, 1},
        {"no weekday occupies nothing", {{kAllDays, 0, 23, 80}}, {0, 1, 5, 90}, 1},
    };
    for (const Case& c : cases) {
        CSchemeSetting scheme;
        // Pushed straight into the vector, so the conflict check runs just once per case, on the
        // added item.
        for (const auto& item : c.existing) scheme.TmSectionDiscounts.push_back(item);
        EXPECT_EQ(scheme.AddTmSectionDiscount(c.added), c.accepted) << c.what;
        // accepted is 0 or 1 and so doubles as the expected growth: a refused item must not be
        // appended.
        EXPECT_EQ(scheme.TmSectionDiscounts.size(), c.existing.size() + c.accepted) << c.what;
    }
}

// Tries each kind of position around one present range: touching at either end, reaching in by a
// single minute (100-181 shares 180, 359-400 shares 359), lying inside, and equal.
TEST(TmSumConflict, RangesAreHalfOpen) {
    struct Case {
        std::int16_t min, max;
        int accepted;
    };
    // Against 180-360.
    const Case cases[] = {{360, 1440, 1}, {0, 180, 1},   {100, 400, 0}, {200, 300, 0},
                          {300, 500, 0},  {180, 360, 0}, {100, 181, 0}, {359, 400, 0}};
    for (const Case& c : cases) {
        // A new scheme for each case, since an accepted range would stay and could conflict with
        // the next one.
        CSchemeSetting scheme;
        ASSERT_EQ(scheme.AddTmSumDiscount({180, 360, 80}), 1);
        EXPECT_EQ(scheme.AddTmSumDiscount({c.min, c.max, 60}), c.accepted) << c.min << "-" << c.max;
    }
}

// Gives each test its own fixture object, with the folder it works in and no price.cfg at the
// start.
class PriceFileTest : public ::testing::Test {
protected:
    // Removing a file that does not exist is no error here, so this holds whether or not the
    // folder came with a price.cfg.
    void SetUp() override { std::filesystem::remove(PricePath()); }
    std::string PricePath() const { return folder.PathOf("price.cfg"); }
    std::string CfgPath() const { return folder.CfgPath(); }
    // Writes both lists in the layout ListUncoveredMatchItems reads: a Count and records numbered
    // from 0. Machine types are given as pairs of name and code.
    void WriteLists(const std::vector<std::string>& users,
                    const std::vector<std::pair<std::string, std::int16_t>>& machines) {
        WritePrivateProfileString("UserType", "Count", std::to_string(users.size()).c_str(),
                                  CfgPath().c_str());
        for (std::size_t i = 0; i < users.size(); ++i) {
            const auto item = UserTypeItem{users[i]}.Encode();
            // The struct call stores the encoded bytes as hex text with a checksum, which the
            // reader needs to accept the record.
            WritePrivateProfileStruct("UserType", ("UserType" + std::to_string(i)).c_str(),
                                      item.data(), item.size(), CfgPath().c_str());
        }
        WritePrivateProfileString("MachineType", "Count", std::to_string(machines.size()).c_str(),
                                  CfgPath().c_str());
        for (std::size_t i = 0; i < machines.size(); ++i) {
            const auto item = MachineTypeItem{machines[i].first, machines[i].second}.Encode();
            WritePrivateProfileStruct("MachineType", ("MachineType" + std::to_string(i)).c_str(),
                                      item.data(), item.size(), CfgPath().c_str());
        }
    }
    process_testing::InstalledFolder folder;
};

// Writes each condition as user type/machine code/use mode with a space behind it, so one string
// comparison checks contents and order together.
std::string Describe(const std::vector<MatchItem>& items) {
    std::string text;
    for (const MatchItem& m : items)
        text += m.UserType + "/" + std::to_string(m.MachineType) + "/" + std::to_string(m.UseMode) +
                " ";
    return text;
}

// Compares the list twice: first with no schemes, where the full product must come back, then with
// two schemes that cover part of it.
TEST_F(PriceFileTest, UncoveredConditionsFollowTheListsLessWhatSchemesHave) {
    WriteLists({"普通用户", "会员"}, {{"普通机型", 0}, {"包间", 3}});
    // An unreadable user-type record is skipped.
    WritePrivateProfileString("UserType", "Count", "3", CfgPath().c_str());
    // With Count raised to 3 the reader reaches this third record; it must skip it and still
    // deliver the eight conditions of the two good ones.
    WritePrivateProfileString("UserType", "UserType2", "00FF", CfgPath().c_str());
    // The empty price standard pointer means there is no running standard to reload.
    CPriceSetting setting(PricePath(), {});
    EXPECT_EQ(Describe(ListUncoveredMatchItems(setting, CfgPath())),
              "普通用户/0/1 普通用户/0/2 普通用户/3/1 普通用户/3/2 会员/0/1 会员/0/2 会员/3/1 "
              "会员/3/2 ");

    auto first = std::make_unique<CSchemeSetting>();
    first->AddMatchItem({0, "普通用户", 2});
    first->AddMatchItem({3, "会员", 1});
    first->AddMatchItem({0, "普通用户", 2});  // a duplicate removes nothing more
    first->AddMatchItem({9, "普通用户", 1});  // a machine type not in the list
    auto second = std::make_unique<CSchemeSetting>();
    second->AddMatchItem({0, "普通用户", 1});
    setting.AddScheme(std::move(first));
    setting.AddScheme(std::move(second));
    // Three of the eight conditions are gone: 普通用户/0/2 and 会员/3/1 through the first scheme,
    // 普通用户/0/1 through the second. The five left keep their order.
    EXPECT_EQ(Describe(ListUncoveredMatchItems(setting, CfgPath())),
              "普通用户/3/1 普通用户/3/2 会员/0/1 会员/0/2 会员/3/2 ");
}

// General and Advance are judged separately: a damaged General falls back to the defaults while a
// readable Advance beside it still counts.
TEST_F(PriceFileTest, ADamagedGeneralLoadsTheDefaultsAndAMissingAdvanceTheNormalUnit) {
    struct Case {
        const char* general;  // the value of [General] General, null for none
        const char* advance;
        PriceGeneral expected;
        std::int16_t advanceExpected;
    };
    // 03 00 02 00 16 00 08 00, checksum 0x23
    const Case cases[] = {
        {nullptr, nullptr, {5, 4, 0, 0}, 4},
        {"0300020016000800FF", nullptr, {5, 4, 0, 0}, 4},  // wrong checksum
        {"03000200160008", "3", {5, 4, 0, 0}, 3},          // wrong length
        {"030002001600080023", nullptr, {3, 2, 22, 8}, 2},
        {"030002001600080023", "1000", {3, 2, 22, 8}, 2},
        {"030002001600080023", "1", {3, 2, 22, 8}, 1},
    };
    // The good record holds low bytes first, so 16 00 is 22 and 08 00 is 8, and its bytes add up
    // to 3 + 2 + 22 + 8 = 35, the checksum 0x23. With Advance absent or 1000 the expected unit is
    // that record's 2; after a damaged record it is the default 4.
    for (const Case& c : cases) {
        // Keys left by the case before would survive otherwise: the Advance of 3 would still be
        // there for the next case, which expects none.
        std::filesystem::remove(PricePath());
        if (c.general)
            WritePrivateProfileString("General", "General", c.general, PricePath().c_str());
        if (c.advance)
            WritePrivateProfileString("General", "Advance", c.advance, PricePath().c_str());
        CPriceSetting setting(PricePath(), {});
        setting.LoadPriceGeneral();
        EXPECT_EQ(setting.General.CarryAmount, c.expected.CarryAmount) << c.general;
        EXPECT_EQ(setting.General.PrecisionDegree, c.expected.PrecisionDegree) << c.general;
        EXPECT_EQ(setting.General.NightBegin, c.expected.NightBegin) << c.general;
        EXPECT_EQ(setting.General.NightEnd, c.expected.NightEnd) << c.general;
        EXPECT_EQ(setting.Advance, c.advanceExpected) << c.general;
        EXPECT_EQ(setting.SchemeCount(), 0);
    }
}

// A CY counts ten-thousandths, so a unitPrice of 40000 is 4.0000 and the minimum charge of 10000
// is 1.0000. Only the name, price and use mode differ between schemes.
CSchemeSetting NamedScheme(const std::string& name, std::int64_t unitPrice, std::int16_t useMode) {
    CSchemeSetting scheme;
    scheme.General = {name, CY{unitPrice}, CY{10000}, CY{150000}, 3};
    scheme.AddMatchItem({0, "普通用户", useMode});
    scheme.AddTmSumDiscount({180, 360, 80});
    return scheme;
}

// Saves three schemes, removes the first and saves again over the same file.
TEST_F(PriceFileTest, SavingRenumbersFromScheme0AndLeavesTheLastOldSection) {
    CPriceSetting setting(PricePath(), {});
    setting.LoadPriceGeneral();
    for (const char* name : {"甲", "乙", "丙"})
        setting.AddScheme(std::make_unique<CSchemeSetting>(NamedScheme(name, 40000, 2)));
    setting.SavePriceGeneral();
    // The other two move down, so the second save writes 乙 as Scheme0 and 丙 as Scheme1.
    setting.RemoveScheme(0);
    setting.SavePriceGeneral();

    EXPECT_EQ(GetPrivateProfileInt("SchemeCount", "SchemeCount", -1, PricePath().c_str()), 2);
    // The second save does not delete the old third section. The stored count of 2 is what keeps
    // it out of the load below.
    EXPECT_NE(GetPrivateProfileString("Scheme2", "General", "", 200, PricePath().c_str()), "");
    CPriceSetting loaded(PricePath(), {});
    loaded.LoadPriceGeneral();
    ASSERT_EQ(loaded.SchemeCount(), 2);
    EXPECT_EQ(loaded.Scheme(0)->General.SchemeName, "乙");
    EXPECT_EQ(loaded.Scheme(1)->General.SchemeName, "丙");
    EXPECT_EQ(loaded.Scheme(1)->TmSumDiscounts.size(), 1u);
    // The file was absent at the first load, so these are the defaults, carried through saving and
    // loading.
    EXPECT_EQ(loaded.General.CarryAmount, 5);
    EXPECT_EQ(loaded.Advance, 4);
}

// A price standard that records each reload with the file as it stood then, and may fail it.
class RecordingPriceStandard final : public com::DispatchImpl<Ibus_PriceStandardC> {
public:
    std::vector<std::string> filesAtLoad;
    HRESULT loadResult = S_OK;

    // Follows the COM rules: a granted interface is counted with AddRef, and a refused one sets
    // the out pointer to null.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_Ibus_PriceStandardC) {
            *object = static_cast<Ibus_PriceStandardC*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    // Counts down without deleting, because the object lives on the stack of the test.
    ULONG STDMETHODCALLTYPE Release() override { return --references_; }  // on the stack

    // Reads the file during the call, so a key written after the reload would be absent from the
    // recorded bytes.
    HRESULT STDMETHODCALLTYPE Load(BSTR path) override {
        std::ifstream in(com::Utf8FromBstr(path), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        // Recorded before loadResult is returned, so a reload that fails is counted too.
        filesAtLoad.push_back(bytes.str());
        return loadResult;
    }
    // Saving needs nothing but Load, so the rest of the interface just answers E_NOTIMPL.
    HRESULT STDMETHODCALLTYPE get_CarryAmount(SHORT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_PrecisionDegree(SHORT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_NightBegin(SHORT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_NightEnd(SHORT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_PriceSchemes(VARIANT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CalcComputerConsumeInMem(BSTR, SHORT, SHORT, DATE, DATE,
                                                       CURRENCY*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CalcComputerConsumeInDB(BSTR, _Connection*, CURRENCY*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE get_PrecisionDegreeMember(SHORT*) override { return E_NOTIMPL; }

private:
    std::atomic<ULONG> references_{1};
};

// Opened as binary, like the read in Load, so the two results can be compared byte for byte.
std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Covers the order within a save, write first and reload second, for a reload that succeeds and
// one that fails.
TEST_F(PriceFileTest, SavingReloadsOnceAfterEveryKeyAndAFailedReloadLeavesTheFileWritten) {
    // Declared outside the block below, so that setting and the pointer it holds are gone before
    // this object is.
    RecordingPriceStandard standard;
    {
        CPriceSetting setting(PricePath(), Ibus_PriceStandardCPtr(&standard));
        setting.LoadPriceGeneral();
        for (const char* name : {"甲", "乙"})
            setting.AddScheme(std::make_unique<CSchemeSetting>(NamedScheme(name, 40000, 2)));
        setting.SavePriceGeneral();
        ASSERT_EQ(standard.filesAtLoad.size(), 1u);
        // Equal bytes show that nothing was written after the reload; the next check shows that
        // the last scheme was already in the file.
        EXPECT_EQ(standard.filesAtLoad[0], FileBytes(PricePath()));
        EXPECT_NE(standard.filesAtLoad[0].find("[Scheme1]"), std::string::npos);

        // From here Load fails, and the wrapper turns that result into the ComError expected
        // below.
        standard.loadResult = E_FAIL;
        setting.RemoveScheme(1);
        EXPECT_THROW(setting.SavePriceGeneral(), com::ComError);
        EXPECT_EQ(standard.filesAtLoad.size(), 2u);
    }
    // Read after the exception: the count is already 1, so the save without the second scheme had
    // reached the file.
    EXPECT_EQ(GetPrivateProfileInt("SchemeCount", "SchemeCount", -1, PricePath().c_str()), 1);
}

// Adds a loaded server context, whose real price standard takes the place of the recording one.
class PriceReload : public PriceFileTest {
protected:
    void SetUp() override {
        // Runs first, so the context loads with no price.cfg in the folder.
        PriceFileTest::SetUp();
        context.Load();
        // A fatal failure in SetUp keeps the test body from running.
        ASSERT_EQ(context.DatabasesOpen, 1);
    }
    // The base class part is built first and destroyed last, so folder exists for as long as the
    // context does.
    CServerContext context{folder.Path()};
};

// Saves twice through the context's own price standard and checks the charge after each save,
// without loading the context again.
TEST_F(PriceReload, TheRunningPriceStandardChargesByTheFileJustSaved) {
    // A DATE counts days, so 14.0 / 24 is 14:00 and 1.0 / 24 is one hour. The new file has no
    // night, and 60 minutes stay below the cumulative range from 180, so the charge is the plain
    // unit price.
    const DATE begin = 46000.0 + 14.0 / 24, end = begin + 1.0 / 24;  // an afternoon hour
    CPriceSetting setting(context);
    setting.LoadPriceGeneral();
    setting.AddScheme(std::make_unique<CSchemeSetting>(NamedScheme("网", 40000, 2)));
    setting.SavePriceGeneral();
    EXPECT_EQ(context.PriceStandard.CalcComputerConsumeInMem("普通用户", 0, 2, begin, end).int64,
              40000);
    // The last key of the file, the new scheme's match item, must be read by the reload.
    setting.AddScheme(std::make_unique<CSchemeSetting>(NamedScheme("局", 70000, 1)));
    // Changes the scheme in memory through the pointer; the running standard learns of it only by
    // the save that follows.
    setting.Scheme(0)->General.UnitPrice = CY{50000};
    setting.SavePriceGeneral();
    EXPECT_EQ(context.PriceStandard.CalcComputerConsumeInMem("普通用户", 0, 2, begin, end).int64,
              50000);
    // Use mode 1 is matched by the second scheme alone, so 70000 can only come from the section
    // written last.
    EXPECT_EQ(context.PriceStandard.CalcComputerConsumeInMem("普通用户", 0, 1, begin, end).int64,
              70000);
}

}  // namespace
