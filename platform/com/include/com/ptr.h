// ComPtr: one counted reference to an interface; ComError: a failed status raised by a caller.
#pragma once

#include <exception>
#include <string>
#include <type_traits>
#include <utility>

#include "com/unknown.h"

namespace com {

// A failed status turned into an exception, with the interface whose member failed.
class ComError : public std::exception {
public:
    ComError(HRESULT status, const IID& iid = GUID_NULL);
    HRESULT Error() const { return status_; }
    const IID& Interface() const { return iid_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    HRESULT status_;
    IID iid_;
    std::string message_;
};

[[noreturn]] void RaiseError(HRESULT status, const IID& iid = GUID_NULL);

template <class Interface>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    // Takes a new reference of its own.
    ComPtr(Interface* object) : object_(object) {
        if (object_) object_->AddRef();
    }
    ComPtr(const ComPtr& other) : ComPtr(other.object_) {}
    ComPtr(ComPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    // Only a safe upcast; any other interface is asked for with As().
    template <class Other, class = std::enable_if_t<std::is_convertible_v<Other*, Interface*>>>
    ComPtr(const ComPtr<Other>& other) : ComPtr(static_cast<Interface*>(other.get())) {}
    ComPtr& operator=(ComPtr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    ~ComPtr() { Reset(); }

    // Takes over a reference the caller already holds.
    static ComPtr Attach(Interface* object) {
        ComPtr p;
        p.object_ = object;
        return p;
    }
    Interface* Detach() { return std::exchange(object_, nullptr); }
    void Reset() {
        if (auto* old = std::exchange(object_, nullptr)) old->Release();
    }
    // For an [out] argument: releases what was held and lends the slot.
    Interface** Out() {
        Reset();
        return &object_;
    }
    void** OutVoid() { return reinterpret_cast<void**>(Out()); }

    Interface* get() const { return object_; }
    Interface* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }
    bool operator==(std::nullptr_t) const { return object_ == nullptr; }

    // QueryInterface into another reference; the status is returned, the target empty on failure.
    template <class Other>
    HRESULT As(ComPtr<Other>& target) const {
        if (!object_) {
            target.Reset();
            return E_POINTER;
        }
        return object_->QueryInterface(IidOf<Other>(), target.OutVoid());
    }

private:
    Interface* object_ = nullptr;
};

}  // namespace com
