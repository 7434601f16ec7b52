#include "PriceTestSupport.h"

#include "Sappeta.h"
#include "price/PriceFile.h"
#include "profile/private_profile.h"
#include "text/ole_date.h"

DATE LocalDate(int year, int month, int day, int hour, int minute, int second) {
    text::DateParts parts{year, month, day, hour, minute, second, 0, 0};
    DATE value = 0;
    EXPECT_TRUE(text::PartsToDate(parts, &value));
    return value;
}

PriceSchemeData Scheme(const std::string& name, LONGLONG unitPrice, LONGLONG minCharge) {
    PriceSchemeData scheme;
    scheme.SchemeName = name;
    scheme.UnitPrice = CY{unitPrice};
    scheme.MinCharge = CY{minCharge};
    scheme.MatchItems.push_back(PriceMatchItem{0, name, 2});
    return scheme;
}

Ibus_PriceStandardCPtr PriceStandardTest::LoadTariff(const PriceTariff& tariff) {
    EXPECT_TRUE(WritePriceFile(tariff, PricePath()));
    return LoadFile(PricePath());
}

Ibus_PriceStandardCPtr PriceStandardTest::LoadFile(const std::string& path) {
    Ibus_PriceStandardCPtr standard = Create<Ibus_PriceStandardC>(CLSID_bus_PriceStandardC);
    if (standard) standard.Load(path);
    return standard;
}

void PriceStandardTest::WriteValue(const char* section, const char* key, const char* value) {
    ASSERT_TRUE(WritePrivateProfileString(section, key, value, PricePath().c_str()));
}
