/*
 * Replaces the plain, array and nothrow forms of global operator new, and the plain and sized
 * forms of operator delete, with versions that call malloc and free. Each call is counted in one
 * of two atomic counters, which allocation_count and free_count read. Every new is counted, even
 * one whose malloc fails. A delete is counted only when its pointer is non-null.
 */
#include "allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> allocations{0};
std::atomic<long> frees{0};

void* allocate(std::size_t size) noexcept {
    ++allocations;
    // A zero-size request asks malloc for one byte, so a zero-size new is not handed the result of
    // malloc(0).
    return std::malloc(size ? size : 1);
}

void release(void* p) noexcept {
    if (p) {
        ++frees;
    }
    std::free(p);
}

} // namespace

namespace tovrin::testing {
long allocation_count() {
    return allocations.load();
}
long free_count() {
    return frees.load();
}
} // namespace tovrin::testing

void* operator new(std::size_t size) {
    if (void* p = allocate(size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = allocate(size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void operator delete(void* p) noexcept {
    release(p);
}
void operator delete[](void* p) noexcept {
    release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    release(p);
}
