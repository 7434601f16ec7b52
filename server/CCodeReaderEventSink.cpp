/*
 * Passes the reader's COM events to the registered handler, turning BSTR texts into UTF-8 strings
 * on the way, and keeps the sink's lifetime by reference count.
 */
#include "CCodeReaderEventSink.h"

#include "com/bstr.h"

HRESULT STDMETHODCALLTYPE CCodeReaderEventSink::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_ICodeReaderEvent) {
        *object = static_cast<ICodeReaderEvent*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CCodeReaderEventSink::Release() {
    // The count is copied first, because no member may be read after the delete.
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

HRESULT STDMETHODCALLTYPE CCodeReaderEventSink::NormalUserCmd(BSTR UserID, SHORT UseMode) {
    if (handler_) handler_->OnNormalUserCmd(com::Utf8FromBstr(UserID), UseMode);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CCodeReaderEventSink::Refresh(BSTR Buffer) {
    if (handler_) handler_->OnRefresh(com::Utf8FromBstr(Buffer));
    return S_OK;
}
