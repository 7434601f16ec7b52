// The server's receiver of the card-code reader's events. The context connects it once, at
// load; what the desk does with a code belongs to whoever registers as its handler (the main
// frame). Without a handler the events are taken and dropped.
#pragma once

#include <atomic>
#include <string>

#include "Sappeta.h"
#include "com/dispatch.h"

class CodeReaderEventHandler {
public:
    virtual ~CodeReaderEventHandler() = default;
    virtual void OnNormalUserCmd(const std::string& userID, std::int16_t useMode) = 0;
    virtual void OnRefresh(const std::string& buffer) = 0;
};

class CCodeReaderEventSink final : public com::DispatchImpl<ICodeReaderEvent> {
public:
    void SetHandler(CodeReaderEventHandler* handler) { handler_ = handler; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE NormalUserCmd(BSTR UserID, SHORT UseMode) override;
    HRESULT STDMETHODCALLTYPE MemberUserCmd(BSTR, BSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE StafferUserCmd(BSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Refresh(BSTR Buffer) override;
    HRESULT STDMETHODCALLTYPE LimitTmUserCmd(BSTR) override { return S_OK; }

private:
    std::atomic<ULONG> references_{0};
    CodeReaderEventHandler* handler_ = nullptr;
};
