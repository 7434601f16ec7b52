#include "common_binding/Binding.h"

EventConnection::EventConnection(IUnknown* source, REFIID eventIid, IUnknown* sink) {
    if (!source || !sink) return;
    com::ComPtr<IConnectionPointContainer> container;
    if (FAILED(source->QueryInterface(IID_IConnectionPointContainer, container.OutVoid()))) return;
    com::ComPtr<IConnectionPoint> point;
    if (FAILED(container->FindConnectionPoint(eventIid, point.Out())) || !point) return;
    DWORD cookie = 0;
    if (FAILED(point->Advise(sink, &cookie))) return;
    point_ = std::move(point);
    cookie_ = cookie;
}

void EventConnection::Disconnect() {
    if (point_ && cookie_ != 0) point_->Unadvise(cookie_);
    point_.Reset();
    cookie_ = 0;
}
