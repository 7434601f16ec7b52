// Goods and services booked to an open account (CurTab_Commodity), paid at check-out.
#pragma once

#include "Tessaly.h"
#include "com/object.h"

class Cdb_ServiceConsumeC final : public com::DualObject<Cdb_ServiceConsumeC, Idb_ServiceConsumeC> {
public:
    HRESULT STDMETHODCALLTYPE Add(BSTR UserID, BSTR CommodityName, CY UnitPrice, SHORT Quantity,
                                  VARIANT_BOOL IsChangeStock, _Connection* pConn_Control) override;
    HRESULT STDMETHODCALLTYPE Remove(LONG ID, _Connection* pConn_Control) override;
    HRESULT STDMETHODCALLTYPE ListByUserID(BSTR UserID, _Connection* pConn_Control,
                                           _Recordset** ppRs) override;
    HRESULT STDMETHODCALLTYPE CalcTotalCharge(BSTR UserID, _Connection* pConn_Control,
                                              CY* TotalCharge) override;
    HRESULT STDMETHODCALLTYPE RemoveByUserID(BSTR UserID, _Connection* pConn_Control) override;
};
