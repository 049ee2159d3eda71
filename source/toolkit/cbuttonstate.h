// The older combined mouse-button and modifier word that control listeners receive.
// Plain value type, no allocation.
#pragma once

#include <cstdint>

namespace VSTGUI {

enum CButton : int32_t {
    kLButton = 1 << 1,
    kMButton = 1 << 2,
    kRButton = 1 << 3,
    kShift = 1 << 4,
    kControl = 1 << 5,
    kAlt = 1 << 6,
    kDoubleClick = 1 << 10,
};

class CButtonState {
public:
    constexpr CButtonState(int32_t state = 0) : state(state) {}

    int32_t getButtonState() const { return state; }
    // Only the Shift, Control and Alt bits.
    int32_t getModifierState() const { return state & (kShift | kControl | kAlt); }
    // Exactly the left button (no other button; modifiers do not matter).
    bool isLeftButton() const { return (state & kButtons) == kLButton; }
    bool isRightButton() const { return (state & kButtons) == kRButton; }
    bool isDoubleClick() const { return (state & kDoubleClick) != 0; }

    CButtonState& operator|=(int32_t bits) {
        state |= bits;
        return *this;
    }
    int32_t operator&(int32_t mask) const { return state & mask; }
    friend bool operator==(const CButtonState& a, const CButtonState& b) {
        return a.state == b.state;
    }
    friend bool operator!=(const CButtonState& a, const CButtonState& b) {
        return a.state != b.state;
    }

private:
    static constexpr int32_t kButtons = kLButton | kMButton | kRButton;
    int32_t state;
};

} // namespace VSTGUI
