#include "common_settings/CorvalaConfig.h"

#include "com/bstr.h"
#include "com/variant.h"

std::string MoneyText(CY amount) {
    com::Variant money;
    money.vt = VT_CY;
    money.cyVal = amount;
    com::Variant text;
    if (FAILED(VariantChangeType(&text, &money, 0, VT_BSTR))) return "0";
    return com::Utf8FromBstr(text.bstrVal);
}

std::optional<CY> ParseMoneyText(const std::string& text) {
    com::Variant source;
    source.vt = VT_BSTR;
    source.bstrVal = com::BstrFromUtf8(text);
    com::Variant money;
    if (FAILED(VariantChangeType(&money, &source, 0, VT_CY))) return std::nullopt;
    return money.cyVal;
}

CY CorvalaConfig::ReadMoney(const char* section, const char* key) const {
    return ParseMoneyText(ReadText(section, key, "0", 63)).value_or(CY{0});
}
