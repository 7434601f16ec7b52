// Price files for the tests of the price standard: tariffs built in code, written in the price
// file's own format, and loaded into a price standard made through the registry.
#pragma once

#include <string>
#include <vector>

#include "MoneyUnits.h"
#include "SappetaPtr.h"
#include "SappetaTest.h"
#include "price/PriceTariff.h"

// A local time as an OLE date.
DATE LocalDate(int year, int month, int day, int hour, int minute = 0, int second = 0);

using testing_support::TenThousandths;

// A scheme for one user type on machine type 0 in use mode 2 (Internet), with no discounts.
PriceSchemeData Scheme(const std::string& name, LONGLONG unitPrice, LONGLONG minCharge);

class PriceStandardTest : public SappetaTest {
protected:
    std::string PricePath() const { return PathOf("price.cfg"); }
    // Writes the tariff as price.cfg and loads it into a new price standard.
    Ibus_PriceStandardCPtr LoadTariff(const PriceTariff& tariff);
    Ibus_PriceStandardCPtr LoadFile(const std::string& path);
    // Writes one value of the file as it stands, to damage or remove it (null removes).
    void WriteValue(const char* section, const char* key, const char* value);
};
