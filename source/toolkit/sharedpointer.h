// A smart pointer to a reference-counted object: it remembers what it takes and forgets what
// it lets go. owned(p) adopts the creator's reference, shared(p) adds one, makeOwned<T>(...)
// creates an object held by the returned pointer alone.
#pragma once

#include <type_traits>
#include <utility>

namespace VSTGUI {

template <typename T> class SharedPointer {
public:
    SharedPointer() = default;
    SharedPointer(std::nullptr_t) {}
    // Takes a reference of its own (remember).
    explicit SharedPointer(T* p) : ptr(p) { retain(); }
    SharedPointer(const SharedPointer& other) : ptr(other.ptr) { retain(); }
    SharedPointer(SharedPointer&& other) noexcept : ptr(std::exchange(other.ptr, nullptr)) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    SharedPointer(const SharedPointer<U>& other) : ptr(other.get()) {
        retain();
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    SharedPointer(SharedPointer<U>&& other) noexcept : ptr(other.release()) {}
    ~SharedPointer() { reset(); }

    SharedPointer& operator=(const SharedPointer& other) {
        SharedPointer(other).swap(*this);
        return *this;
    }
    SharedPointer& operator=(SharedPointer&& other) noexcept {
        SharedPointer(std::move(other)).swap(*this);
        return *this;
    }
    SharedPointer& operator=(std::nullptr_t) {
        reset();
        return *this;
    }

    // Takes over an existing reference without remembering.
    SharedPointer& adopt(T* p) {
        reset();
        ptr = p;
        return *this;
    }
    // Gives up the held reference without forgetting; the caller now owns it.
    T* release() { return std::exchange(ptr, nullptr); }
    void reset() {
        if (T* old = std::exchange(ptr, nullptr))
            old->forget();
    }
    void swap(SharedPointer& other) noexcept { std::swap(ptr, other.ptr); }

    T* get() const { return ptr; }
    T* operator->() const { return ptr; }
    T& operator*() const { return *ptr; }
    explicit operator bool() const { return ptr != nullptr; }

    template <typename U> SharedPointer<U> cast() const {
        return SharedPointer<U>(dynamic_cast<U*>(ptr));
    }

    friend bool operator==(const SharedPointer& a, const SharedPointer& b) {
        return a.ptr == b.ptr;
    }
    friend bool operator!=(const SharedPointer& a, const SharedPointer& b) {
        return a.ptr != b.ptr;
    }
    friend bool operator==(const SharedPointer& a, const T* b) { return a.ptr == b; }
    friend bool operator!=(const SharedPointer& a, const T* b) { return a.ptr != b; }

private:
    void retain() {
        if (ptr)
            ptr->remember();
    }

    T* ptr = nullptr;
};

template <typename T> SharedPointer<T> owned(T* p) {
    SharedPointer<T> result;
    result.adopt(p);
    return result;
}

template <typename T> SharedPointer<T> shared(T* p) {
    return SharedPointer<T>(p);
}

template <typename T, typename... Args> SharedPointer<T> makeOwned(Args&&... args) {
    return owned(new T(std::forward<Args>(args)...));
}

} // namespace VSTGUI
