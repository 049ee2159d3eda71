// Intrusive reference counting. An object starts with one reference (its creator's);
// remember() adds one, forget() drops one and at zero calls beforeDelete() and deletes the
// object. Objects counted this way live on the heap and are never deleted directly.
#pragma once

#include <atomic>
#include <cstdint>

namespace VSTGUI {

class IReference {
public:
    virtual void remember() = 0;
    virtual void forget() = 0;

protected:
    virtual ~IReference() = default;
};

// Counter is int32_t for objects used on one thread, std::atomic<int32_t> for objects that
// may be shared between threads.
template <typename Counter> class ReferenceCounted : virtual public IReference {
public:
    ReferenceCounted() = default;
    ReferenceCounted(const ReferenceCounted&) = delete;
    ReferenceCounted& operator=(const ReferenceCounted&) = delete;

    void remember() override { ++count; }
    void forget() override {
        if (--count == 0) {
            beforeDelete();
            delete this;
        }
    }
    virtual int32_t getNbReference() const { return count; }

    // Last call before deletion, with the object still whole: release what it holds here.
    virtual void beforeDelete() {}

protected:
    ~ReferenceCounted() override = default;

private:
    Counter count{1};
};

using NonAtomicReferenceCounted = ReferenceCounted<int32_t>;
using AtomicReferenceCounted = ReferenceCounted<std::atomic<int32_t>>;

} // namespace VSTGUI
