// The one-card rules object: tells the desk how to treat the cards of the cafe's one-card
// system and whether a card may be used now. It keeps nothing: every answer is made at the call,
// from fixed values, the admission rule, the clock and the installation's settings.
#pragma once

#include "Pellorin.h"
#include "com/object.h"

class Cbus_GCard final : public com::DualObject<Cbus_GCard, Ibus_GCard> {
public:
    HRESULT STDMETHODCALLTYPE get_AllowNewByKey(LONG* pVal) override;
    HRESULT STDMETHODCALLTYPE get_AllowAutoLogon(LONG* pVal) override;
    HRESULT STDMETHODCALLTYPE get_IsGCard(LONG* pVal) override;
    HRESULT STDMETHODCALLTYPE IsAllowed(SHORT CardType, LONG UsedTm, SHORT Holiday, DATE Age,
                                        LONG Flag, LONG* pVal) override;
    HRESULT STDMETHODCALLTYPE get_Card7IsTemp(LONG* pVal) override;
    HRESULT STDMETHODCALLTYPE get_NightCheckOut(LONG* pVal) override;
    HRESULT STDMETHODCALLTYPE get_GCardValue13(LONG* pVal) override;
    HRESULT STDMETHODCALLTYPE get_SyncTime(LONG* pVal) override;
    HRESULT STDMETHODCALLTYPE get_GCardValue15(LONG* pVal) override;
    HRESULT STDMETHODCALLTYPE get_GCardDate(DATE* pVal) override;
    HRESULT STDMETHODCALLTYPE get_GCardValue17(LONG* pVal) override;
    HRESULT STDMETHODCALLTYPE get_GCardValue18(LONG* pVal) override;
    HRESULT STDMETHODCALLTYPE get_GCardValue19(LONG* pVal) override;
    HRESULT STDMETHODCALLTYPE get_GCardValue20(LONG* pVal) override;
    HRESULT STDMETHODCALLTYPE get_PhotoFtpServer(BSTR* pVal) override;
    HRESULT STDMETHODCALLTYPE get_PhotoFtpUser(BSTR* pVal) override;
    HRESULT STDMETHODCALLTYPE get_PhotoFtpPswd(BSTR* pVal) override;
    HRESULT STDMETHODCALLTYPE get_CardConsoleType(LONG* pVal) override;
};
