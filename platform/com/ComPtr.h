// kv::ComPtr<T>: a counted holder for one interface reference. It never throws.
#pragma once

#include "platform/com/Unknown.h"

#include <cstddef>
#include <utility>

namespace kv {

template <class T> class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    /// Takes a new reference on `p`.
    ComPtr(T* p) : p_(p) { AddRefIfSet(); }
    ComPtr(const ComPtr& other) : p_(other.p_) { AddRefIfSet(); }
    ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    ~ComPtr() { Release(); }

    ComPtr& operator=(const ComPtr& other) {
        ComPtr(other).Swap(*this);
        return *this;
    }
    ComPtr& operator=(ComPtr&& other) noexcept {
        ComPtr(std::move(other)).Swap(*this);
        return *this;
    }
    ComPtr& operator=(T* p) {
        ComPtr(p).Swap(*this);
        return *this;
    }
    ComPtr& operator=(std::nullptr_t) {
        Release();
        return *this;
    }

    T* Get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    operator T*() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

    /// For out-parameters: releases the current reference first, then exposes the slot.
    T** operator&() {
        Release();
        return &p_;
    }
    T** ReleaseAndGetAddressOf() { return &*this; }
    /// The slot itself without releasing (for in/out use).
    T** GetAddressOf() { return &p_; }

    /// Adopts a reference the caller already owns.
    void Attach(T* p) {
        Release();
        p_ = p;
    }
    /// Hands the reference to the caller.
    T* Detach() { return std::exchange(p_, nullptr); }
    void Release() {
        if (T* p = std::exchange(p_, nullptr))
            p->Release();
    }
    void Swap(ComPtr& other) noexcept { std::swap(p_, other.p_); }

    /// QueryInterface into another holder (`p.As(&other)` releases what `other` held first).
    template <class U> HRESULT As(U** out) const {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (!p_)
            return E_POINTER;
        return p_->QueryInterface(com::IidOf<U>(), reinterpret_cast<void**>(out));
    }
    template <class U> HRESULT As(ComPtr<U>& out) const { return As(&out); }
    /// QueryInterface by IID into a raw out-pointer.
    HRESULT QueryInterface(REFIID iid, void** out) const {
        if (!p_)
            return E_POINTER;
        return p_->QueryInterface(iid, out);
    }
    /// Hands out a new reference (for out-parameters of the holder's owner).
    HRESULT CopyTo(T** out) const {
        if (!out)
            return E_POINTER;
        *out = p_;
        AddRefIfSet();
        return S_OK;
    }

private:
    void AddRefIfSet() const {
        if (p_)
            p_->AddRef();
    }
    T* p_ = nullptr;
};

template <class T, class U> bool operator==(const ComPtr<T>& a, const ComPtr<U>& b) {
    return a.Get() == b.Get();
}
template <class T> bool operator==(const ComPtr<T>& a, std::nullptr_t) {
    return a.Get() == nullptr;
}

} // namespace kv
