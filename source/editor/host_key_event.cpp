#include "editor/host_key_event.h"

#include <cstdint>

namespace tovrin {

namespace {

// The highest virtual key code that both numberings share.
constexpr std::uint16_t lastSharedKeyCode = 57;
// The host's code for the space bar.
constexpr std::uint8_t spaceKeyCode = 7;
// Codes from here on stand for characters from '0' on.
constexpr std::uint8_t firstCharacterKeyCode = 128;

char32_t characterOfKeyCode(std::uint16_t keyCode) {
    const auto low = static_cast<std::uint8_t>(keyCode & 0xff);
    if (low >= firstCharacterKeyCode)
        return static_cast<char32_t>(low - firstCharacterKeyCode + '0');
    if (low == spaceKeyCode)
        return U' ';
    return 0;
}

} // namespace

void fillKeyboardEvent(VSTGUI::KeyboardEvent& event, Steinberg::char16 key,
                       Steinberg::int16 keyCode, Steinberg::int16 modifiers) {
    const auto code = static_cast<std::uint16_t>(keyCode);
    event.virt = code <= lastSharedKeyCode ? static_cast<VSTGUI::VirtualKey>(code)
                                           : VSTGUI::VirtualKey::None;
    event.character = key != 0 ? static_cast<char32_t>(key) : characterOfKeyCode(code);

    // The host's shift, alternate, command and control bits (1, 2, 4, 8) in the toolkit's order.
    static constexpr VSTGUI::ModifierKey keys[] = {
        VSTGUI::ModifierKey::Shift, VSTGUI::ModifierKey::Alt, VSTGUI::ModifierKey::Control,
        VSTGUI::ModifierKey::Super};
    event.modifiers.clear();
    for (unsigned bit = 0; bit < 4; ++bit) {
        if ((static_cast<std::uint16_t>(modifiers) >> bit) & 1u)
            event.modifiers.add(keys[bit]);
    }
}

} // namespace tovrin
