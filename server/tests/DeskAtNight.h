// A cafe's desk as it is left at night: one hourly price for walk-in customers (3.00 an hour, at
// least 1.00) and a duty with its person in charge, so the desk starts without a reminder.
#pragma once

#include "CServerContext.h"
#include "YarrickPtr.h"
#include "common_testing/InstalledFolder.h"
#include "price/PriceFile.h"
#include "price/PriceTariff.h"

inline void WriteHourlyPrice(const process_testing::InstalledFolder& folder) {
    PriceTariff tariff;
    tariff.PrecisionDegree = 2;
    tariff.CarryAmount = 10;
    PriceSchemeData scheme;
    scheme.SchemeName = "普通用户";
    scheme.UnitPrice = CY{30000};
    scheme.MinCharge = CY{10000};
    scheme.MatchItems.push_back(PriceMatchItem{0, "普通用户", 2});
    tariff.Schemes.push_back(scheme);
    WritePriceFile(tariff, folder.PathOf("price.cfg"));
}

// Stored as the duty dialog stores it, and on the loaded duty object.
inline void SetCurrentDuty(CServerContext& context, const std::string& name,
                           const std::string& principal) {
    auto duties = CreateForCall<Ibus_ExchangeDutyBPtr>(CLSID_bus_ExchangeDutyB);
    duties.UpdateDutyName(name, context.ConnBusiness.get());
    duties.UpdatePrincipal(principal, context.ConnBusiness.get());
    context.CurDuty.PutDutyName(name);
    context.CurDuty.PutPrincipal(principal);
}
