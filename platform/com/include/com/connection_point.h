// Event sources: the connection point of one event interface and its container.
//
// The sink list keeps its slots as follows:
// (1) It starts with no slot. The first sink takes a single slot; disconnecting that sink leaves
//     no slot again.
// (2) A sink connected while the single slot is taken turns the list into an array of 4 slots
//     (the earlier sink in slot 0, the new one in slot 1); from then on it stays an array.
// (3) In the array a new sink takes the first empty slot; a full array doubles its length.
//     A disconnected sink's slot becomes empty and is reused; the array never shrinks.
// (4) Each connection has its own non-zero 32-bit cookie, never given twice by one list, so an
//     old cookie never disconnects a newer sink that took the same slot.
// (5) Firing reads the number of slots once and calls every connected sink in slot order, holding
//     a reference for the call; a sink's failure, or its disconnecting during the call, stops
//     nothing.
#pragma once

#include <new>
#include <vector>

#include "com/object.h"
#include "com/unknown.h"

namespace com {

class SinkList {
public:
    struct Slot {
        IUnknown* sink = nullptr;  // the sink's event-interface pointer, one reference
        DWORD cookie = 0;
    };

    ~SinkList() { Clear(); }

    // Takes over the sink's reference. E_OUTOFMEMORY when the list cannot grow.
    HRESULT Add(IUnknown* sink, DWORD* cookie);
    // Releases the sink; false when no connection holds the cookie.
    bool Remove(DWORD cookie);
    void Clear();

    std::size_t SlotCount() const { return slots_.size(); }
    const Slot& At(std::size_t index) const { return slots_[index]; }
    bool IsArray() const { return array_; }

private:
    std::vector<Slot> slots_;
    bool array_ = false;
    DWORD lastCookie_ = 0;
};

// Enumerator of a snapshot of connections; each holds a reference of its own.
HRESULT MakeConnectionEnumerator(const SinkList& sinks, IEnumConnections** result);
HRESULT MakeConnectionPointEnumerator(IConnectionPoint* point, IEnumConnectionPoints** result);

// The connection point of a source for the event interface Event. It lives inside its source
// object and shares the source's reference count.
template <class Event>
class ConnectionPoint final : public IConnectionPoint {
public:
    explicit ConnectionPoint(IConnectionPointContainer* container) : container_(container) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IConnectionPoint) {
            *object = static_cast<IConnectionPoint*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return container_->AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return container_->Release(); }

    HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) override {
        if (!iid) return E_POINTER;
        *iid = IidOf<Event>();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE
    GetConnectionPointContainer(IConnectionPointContainer** result) override {
        if (!result) return E_POINTER;
        *result = container_;
        container_->AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override {
        if (!cookie) return E_POINTER;
        *cookie = 0;
        if (!sink) return E_POINTER;
        IUnknown* event = nullptr;
        HRESULT hr = sink->QueryInterface(IidOf<Event>(), reinterpret_cast<void**>(&event));
        if (hr == E_NOINTERFACE) return CONNECT_E_CANNOTCONNECT;
        if (FAILED(hr)) return hr;
        if (!event) return CONNECT_E_CANNOTCONNECT;
        if (FAILED(sinks_.Add(event, cookie))) {
            event->Release();
            *cookie = 0;
            return CONNECT_E_ADVISELIMIT;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override {
        return sinks_.Remove(cookie) ? S_OK : CONNECT_E_NOCONNECTION;
    }
    HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** result) override {
        if (!result) return E_POINTER;
        return MakeConnectionEnumerator(sinks_, result);
    }

    // Calls call(Event*) for every connected sink, in slot order.
    template <class Call>
    void Fire(Call&& call) {
        const std::size_t count = sinks_.SlotCount();
        for (std::size_t i = 0; i < count && i < sinks_.SlotCount(); ++i) {
            IUnknown* held = sinks_.At(i).sink;
            if (!held) continue;
            held->AddRef();
            call(static_cast<Event*>(held));
            held->Release();
        }
    }

    const SinkList& Sinks() const { return sinks_; }

private:
    IConnectionPointContainer* container_;  // the source; not counted
    SinkList sinks_;
};

// Mix-in of a source with one event interface: IConnectionPointContainer over its one point.
// Derived lists ConnectionPointContainer<Derived, Event> among its bases.
template <class Derived, class Event>
class ConnectionPointContainer : public IConnectionPointContainer {
public:
    ConnectionPointContainer() : point_(this) {}

    HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID iid, IConnectionPoint** result) override {
        if (!result) return E_POINTER;
        *result = nullptr;
        if (!(iid == IidOf<Event>())) return CONNECT_E_NOCONNECTION;
        *result = &point_;
        point_.AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** result) override {
        if (!result) return E_POINTER;
        return MakeConnectionPointEnumerator(&point_, result);
    }

    ConnectionPoint<Event>& EventPoint() { return point_; }

private:
    ConnectionPoint<Event> point_;
};

template <class Derived, class Event>
struct InterfaceOf<ConnectionPointContainer<Derived, Event>> {
    using type = IConnectionPointContainer;
};

}  // namespace com
