#include "bus_PriceStandardC.h"

#include <memory>
#include <vector>

#include "ChargeCalculation.h"
#include "ItemVariant.h"
#include "PriceFile.h"
#include "UseHistoryRows.h"
#include "com/bstr.h"
#include "com/member.h"

Cbus_PriceStandardC::Cbus_PriceStandardC() : schemes_(new Cbus_PriceSchemesC()) {}

HRESULT Cbus_PriceStandardC::get_CarryAmount(SHORT* pVal) {
    return com::Give(pVal, general_.CarryAmount);
}

HRESULT Cbus_PriceStandardC::get_PrecisionDegree(SHORT* pVal) {
    return com::Give(pVal, general_.PrecisionDegree);
}

HRESULT Cbus_PriceStandardC::get_NightBegin(SHORT* pVal) {
    return com::Give(pVal, general_.NightBegin);
}

HRESULT Cbus_PriceStandardC::get_NightEnd(SHORT* pVal) {
    return com::Give(pVal, general_.NightEnd);
}

HRESULT Cbus_PriceStandardC::get_PrecisionDegreeMember(SHORT* pVal) {
    if (!pVal) return E_POINTER;
    *pVal = general_.PrecisionDegreeMember();
    return S_OK;
}

HRESULT Cbus_PriceStandardC::get_PriceSchemes(VARIANT* pVal) {
    return ObjectAsVariant(schemes_.get(), pVal);
}

HRESULT Cbus_PriceStandardC::Load(BSTR FilePath) {
    general_ = ReadPriceGeneral(com::Utf8FromBstr(FilePath));
    // A fresh collection: objects handed out earlier keep describing the old tariff.
    com::ComPtr<Cbus_PriceSchemesC> schemes(new Cbus_PriceSchemesC());
    schemes->Init(FilePath);
    schemes_ = schemes;
    return S_OK;
}

HRESULT Cbus_PriceStandardC::CalcComputerConsumeInMem(BSTR UserType, SHORT MachineType,
                                                      SHORT UseMode, DATE BeginTm, DATE EndTm,
                                                      CY* Charge) {
    if (!Charge) return E_POINTER;
    *Charge = CY{0};
    const Cbus_PriceSchemeC* scheme =
        schemes_->MatchScheme(UseMode, com::Utf8FromBstr(UserType), MachineType);
    if (!scheme) return S_OK;  // no scheme, no charge, not even the minimum
    const std::shared_ptr<const PriceSchemeData> data = scheme->Data();
    ChargeCalculation calculation(general_.NightBegin, general_.NightEnd);
    calculation.ChargeSegment(*data, BeginTm, EndTm);
    *Charge = calculation.Total();
    return S_OK;
}

// (1) Rows are charged in the order the database returns them; buckets, the minimum charge,
//     the night package price and the night counter carry over from row to row.
// (2) A row without a matching scheme is skipped. When the next row cannot be reached, the
//     rows charged so far make the total.
// (3) A row that cannot be read ends the call with that failure and a charge of 0, so that an
//     account is never charged for part of its use as if for all of it. Only the columns a
//     row needs are read: a row of no scheme is skipped on its use mode and types alone.
HRESULT Cbus_PriceStandardC::CalcComputerConsumeInDB(BSTR UserID, _Connection* pConn_Control,
                                                     CY* Charge) {
    if (!Charge) return E_POINTER;
    *Charge = CY{0};

    UseHistoryRows rows;
    HRESULT hr = rows.List(UserID, pConn_Control);
    if (FAILED(hr)) return hr;

    ChargeCalculation calculation(general_.NightBegin, general_.NightEnd);
    // The schemes priced by stay alive for the totals, whatever the collection does meanwhile.
    std::vector<std::shared_ptr<const PriceSchemeData>> pricedBy;
    while (rows.HasRow()) {
        UseHistoryRows::Match match;
        hr = rows.ReadMatch(match);
        if (FAILED(hr)) return hr;
        const Cbus_PriceSchemeC* scheme =
            schemes_->MatchScheme(match.UseMode, match.UserType, match.MachineType);
        if (scheme) {
            UseHistoryRows::Period period;
            hr = rows.ReadPeriod(period);
            if (FAILED(hr)) return hr;
            pricedBy.push_back(scheme->Data());
            calculation.ChargeSegment(*pricedBy.back(), period.BeginTm, period.EndTm);
        }
        if (FAILED(rows.MoveNext())) break;
    }
    if (calculation.HasCharged()) *Charge = calculation.Total();
    return S_OK;
}
