// The desk's card and barcode reader: it types the digits of a number and Enter, and this object
// turns that keystroke stream into commands for the server.
//
// (1) The buffer holds at most the last 10 digits; any other key but Backspace and Enter empties
//     it.
// (2) Every key raises Refresh with the buffer afterwards; a delivered number raises Refresh,
//     NormalUserCmd, Refresh, in that order, and stays shown until the next key empties it.
// (3) Enter with fewer than 3 digits raises no command; with 10 digits the buffer is a card
//     number, delivered as the user number the card map gives, or dropped.
// (4) The use mode is 1 when the number sorts before LANCode byte by byte, else 2.
#pragma once

#include <map>
#include <string>

#include "Sappeta.h"
#include "com/connection_point.h"
#include "com/object.h"

class Cbus_CodeReaderC final
    : public com::Object<Cbus_CodeReaderC, com::DispatchImpl<Ibus_CodeReaderC>,
                         com::ConnectionPointContainer<Cbus_CodeReaderC, ICodeReaderEvent>> {
public:
    HRESULT STDMETHODCALLTYPE InputChar(BYTE Inchar) override;
    HRESULT STDMETHODCALLTYPE Load(BSTR FilePath) override;
    HRESULT STDMETHODCALLTYPE LoadProxID(BSTR FilePath) override;
    HRESULT STDMETHODCALLTYPE GetCodeByProxID(BSTR ProxID, BSTR* Code) override;

private:
    void HandleCardNumber();
    void DeliverUserNumber();
    void FireRefresh();

    std::string buffer_;  // digits only
    bool resetPending_ = false;
    bool cardMapMissing_ = false;
    std::string lanCode_ = "500";                 // GBK bytes
    std::map<std::string, std::string> cardMap_;  // card number to user number, GBK bytes
};
