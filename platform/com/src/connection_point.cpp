#include "com/connection_point.h"

#include <atomic>

namespace com {

HRESULT SinkList::Add(IUnknown* sink, DWORD* cookie) {
    try {
        DWORD fresh = ++lastCookie_;
        if (fresh == 0) fresh = ++lastCookie_;  // after 2^32 connections; 0 means none
        if (slots_.empty()) {
            slots_.push_back({sink, fresh});
        } else if (!array_) {
            // The single slot is taken (an empty single slot is never kept).
            slots_.resize(4);
            slots_[1] = {sink, fresh};
            array_ = true;
        } else {
            std::size_t i = 0;
            while (i < slots_.size() && slots_[i].sink) ++i;
            if (i == slots_.size()) slots_.resize(slots_.size() * 2);
            slots_[i] = {sink, fresh};
        }
        *cookie = fresh;
        return S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

bool SinkList::Remove(DWORD cookie) {
    if (cookie == 0) return false;
    for (auto& slot : slots_) {
        if (slot.sink && slot.cookie == cookie) {
            IUnknown* sink = slot.sink;
            slot = {};
            if (!array_) slots_.clear();
            sink->Release();
            return true;
        }
    }
    return false;
}

void SinkList::Clear() {
    std::vector<Slot> old;
    old.swap(slots_);
    array_ = false;
    for (auto& slot : old)
        if (slot.sink) slot.sink->Release();
}

namespace {

// A plain counted object of the runtime itself (not of any module).
template <class Interface>
class RuntimeObject : public Interface {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == IID_IUnknown || iid == IidOf<Interface>()) {
            *object = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

protected:
    virtual ~RuntimeObject() = default;

private:
    std::atomic<ULONG> references_{1};
};

class ConnectionEnumerator final : public RuntimeObject<IEnumConnections> {
public:
    explicit ConnectionEnumerator(std::vector<CONNECTDATA> items) : items_(std::move(items)) {
        for (auto& item : items_) item.pUnk->AddRef();
    }
    ~ConnectionEnumerator() override {
        for (auto& item : items_) item.pUnk->Release();
    }
    HRESULT STDMETHODCALLTYPE Next(ULONG count, CONNECTDATA* out, ULONG* fetched) override {
        if (!out || (count > 1 && !fetched)) return E_POINTER;
        ULONG n = 0;
        while (n < count && position_ < items_.size()) {
            out[n] = items_[position_++];
            out[n].pUnk->AddRef();
            ++n;
        }
        if (fetched) *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
        position_ += count;
        if (position_ > items_.size()) {
            position_ = items_.size();
            return S_FALSE;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Reset() override {
        position_ = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IEnumConnections** result) override {
        if (!result) return E_POINTER;
        auto* copy = new (std::nothrow) ConnectionEnumerator(items_);
        if (!copy) return E_OUTOFMEMORY;
        copy->position_ = position_;
        *result = copy;
        return S_OK;
    }

private:
    std::vector<CONNECTDATA> items_;
    std::size_t position_ = 0;
};

class PointEnumerator final : public RuntimeObject<IEnumConnectionPoints> {
public:
    explicit PointEnumerator(IConnectionPoint* point) : point_(point) { point_->AddRef(); }
    ~PointEnumerator() override { point_->Release(); }
    HRESULT STDMETHODCALLTYPE Next(ULONG count, IConnectionPoint** out, ULONG* fetched) override {
        if (!out || (count > 1 && !fetched)) return E_POINTER;
        ULONG n = 0;
        if (count > 0 && position_ == 0) {
            out[0] = point_;
            point_->AddRef();
            position_ = 1;
            n = 1;
        }
        if (fetched) *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
        if (count == 0) return S_OK;
        bool enough = position_ == 0 && count == 1;
        position_ = 1;
        return enough ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Reset() override {
        position_ = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IEnumConnectionPoints** result) override {
        if (!result) return E_POINTER;
        auto* copy = new (std::nothrow) PointEnumerator(point_);
        if (!copy) return E_OUTOFMEMORY;
        copy->position_ = position_;
        *result = copy;
        return S_OK;
    }

private:
    IConnectionPoint* point_;
    std::size_t position_ = 0;
};

}  // namespace

HRESULT MakeConnectionEnumerator(const SinkList& sinks, IEnumConnections** result) {
    *result = nullptr;
    try {
        std::vector<CONNECTDATA> items;
        for (std::size_t i = 0; i < sinks.SlotCount(); ++i)
            if (sinks.At(i).sink) items.push_back({sinks.At(i).sink, sinks.At(i).cookie});
        *result = new ConnectionEnumerator(std::move(items));
        return S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT MakeConnectionPointEnumerator(IConnectionPoint* point, IEnumConnectionPoints** result) {
    *result = new (std::nothrow) PointEnumerator(point);
    return *result ? S_OK : E_OUTOFMEMORY;
}

}  // namespace com
