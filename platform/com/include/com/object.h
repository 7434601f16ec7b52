// Objects of the in-process modules: reference counting, QueryInterface over the interfaces a
// class derives from, aggregation, and the module's lock count.
//
// (1) A new object has a reference count of 0 and raises its module's lock count by one; whoever
//     makes it takes the first reference (CreateObject does, by asking for the wanted interface).
// (2) An aggregated object hands AddRef and Release to the outer object; its QueryInterface asks
//     the outer object first and answers from its own interfaces only when the outer one fails.
//     The aggregate's own unknown answers IUnknown itself and owns the object.
#pragma once

#include <new>
#include <type_traits>

#include "com/dispatch.h"
#include "com/unknown.h"

namespace com {

// The lock count of the module this code is linked into (each module has its own).
void LockModule();
void UnlockModule();
LONG ModuleLockCount();

template <class Base>
struct InterfaceOf {
    using type = Base;
};
template <class Interface>
struct InterfaceOf<DispatchImpl<Interface>> {
    using type = Interface;
};

template <class Base>
inline constexpr bool kIsDual = false;
template <class Interface>
inline constexpr bool kIsDual<DispatchImpl<Interface>> = true;

template <class Derived>
class Aggregate;

// Derived is the final class; Bases are interfaces, or DispatchImpl<I> for a dual interface I.
// The first base is the default interface; IDispatch is the first dual one.
template <class Derived, class... Bases>
class Object : public Bases... {
public:
    Object() { LockModule(); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object() { UnlockModule(); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (outer_) {
            HRESULT hr = outer_->QueryInterface(iid, object);
            if (SUCCEEDED(hr)) return hr;
        }
        return InternalQueryInterface(iid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return outer_ ? outer_->AddRef() : ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        if (outer_) return outer_->Release();
        ULONG left = --references_;
        if (left == 0) delete static_cast<Derived*>(this);
        return left;
    }

    // Answers from the object's own interfaces only.
    HRESULT InternalQueryInterface(REFIID iid, void** object) {
        if (!object) return E_POINTER;
        *object = nullptr;
        IUnknown* found = nullptr;
        if (iid == IID_IUnknown) {
            found = FirstUnknown<Bases...>();
        } else if (iid == IID_IDispatch) {
            found = FirstDispatch<Bases...>();
        } else {
            found = Find<Bases...>(iid);
        }
        if (!found) found = static_cast<Derived*>(this)->QueryOther(iid);
        if (!found) return E_NOINTERFACE;
        found->AddRef();
        *object = found;
        return S_OK;
    }

    // A class may answer further interfaces (a connection-point container, say) here.
    IUnknown* QueryOther(REFIID) { return nullptr; }

    // The unknown that identifies the object: its own, or the outer object's when aggregated.
    IUnknown* ControllingUnknown() { return outer_ ? outer_ : FirstUnknown<Bases...>(); }
    ULONG ReferenceCount() const { return references_; }

private:
    template <class First, class... Rest>
    IUnknown* FirstUnknown() {
        return static_cast<typename InterfaceOf<First>::type*>(static_cast<First*>(this));
    }
    template <class Base>
    IUnknown* DispatchOf() {
        if constexpr (kIsDual<Base>) {
            return static_cast<IDispatch*>(
                static_cast<typename InterfaceOf<Base>::type*>(static_cast<Base*>(this)));
        } else {
            return nullptr;
        }
    }
    template <class... List>
    IUnknown* FirstDispatch() {
        IUnknown* found = nullptr;
        ((found = found ? found : DispatchOf<List>()), ...);
        return found;
    }
    template <class... List>
    IUnknown* Find(REFIID iid) {
        IUnknown* found = nullptr;
        ((found == nullptr && iid == IidOf<typename InterfaceOf<List>::type>()
              ? (found = static_cast<typename InterfaceOf<List>::type*>(static_cast<List*>(this)))
              : found),
         ...);
        return found;
    }

    friend class Aggregate<Derived>;
    ULONG references_ = 0;
    IUnknown* outer_ = nullptr;
};

template <class Derived, class... Interfaces>
using DualObject = Object<Derived, DispatchImpl<Interfaces>...>;

// The own unknown of an aggregated object.
template <class Derived>
class Aggregate final : public IUnknown {
public:
    explicit Aggregate(IUnknown* outer) : inner_(new Derived()) { inner_->outer_ = outer; }
    ~Aggregate() {
        inner_->outer_ = nullptr;
        delete inner_;
    }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == IID_IUnknown) {
            *object = static_cast<IUnknown*>(this);
            AddRef();
            return S_OK;
        }
        return inner_->InternalQueryInterface(iid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }
    Derived* Inner() { return inner_; }

private:
    ULONG references_ = 0;
    Derived* inner_;
};

// Makes an object for a class factory: a new object asked for the interface wanted, destroyed
// again when it lacks it. With an outer object, only classes that allow it are aggregated, and
// only their IUnknown can be asked for.
template <class T, bool kAggregatable = false>
HRESULT CreateObject(IUnknown* outer, REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    IUnknown* made = nullptr;
    if (outer) {
        if constexpr (!kAggregatable) {
            return CLASS_E_NOAGGREGATION;
        } else {
            if (!(iid == IID_IUnknown)) return CLASS_E_NOAGGREGATION;
            made = new (std::nothrow) Aggregate<T>(outer);
        }
    } else {
        T* fresh = new (std::nothrow) T();
        made = fresh ? fresh->ControllingUnknown() : nullptr;
    }
    if (!made) return E_OUTOFMEMORY;
    made->AddRef();
    HRESULT hr = made->QueryInterface(iid, object);
    made->Release();
    return hr;
}

}  // namespace com
