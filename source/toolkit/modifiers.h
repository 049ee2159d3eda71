// The modifier keys held during an input event. Plain value type, no allocation.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace VSTGUI {

enum class ModifierKey : uint32_t {
    None = 0,
    Shift = 1 << 0,
    Alt = 1 << 1,
    // Command on macOS.
    Control = 1 << 2,
    // The Windows key.
    Super = 1 << 3,
};

struct Modifiers {
    constexpr Modifiers() = default;
    constexpr explicit Modifiers(ModifierKey key) : bits(static_cast<uint32_t>(key)) {}

    bool empty() const { return bits == 0; }
    // True when `key` is among the held keys.
    bool has(ModifierKey key) const { return (bits & static_cast<uint32_t>(key)) != 0; }
    // True when exactly `key` is held, nothing more.
    bool is(ModifierKey key) const { return bits == static_cast<uint32_t>(key); }
    // True when exactly the listed keys are held.
    bool is(std::initializer_list<ModifierKey> keys) const {
        uint32_t wanted = 0;
        for (ModifierKey key : keys)
            wanted |= static_cast<uint32_t>(key);
        return bits == wanted;
    }

    Modifiers& add(ModifierKey key) {
        bits |= static_cast<uint32_t>(key);
        return *this;
    }
    Modifiers& remove(ModifierKey key) {
        bits &= ~static_cast<uint32_t>(key);
        return *this;
    }
    void clear() { bits = 0; }

    friend bool operator==(const Modifiers& a, const Modifiers& b) { return a.bits == b.bits; }
    friend bool operator!=(const Modifiers& a, const Modifiers& b) { return a.bits != b.bits; }

private:
    uint32_t bits = 0;
};

} // namespace VSTGUI
