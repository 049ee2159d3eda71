// Turns a key as the VST 3 host reports it (a UTF-16 character, a virtual key code and a
// modifier word) into the toolkit's keyboard event fields.
#pragma once

#include "pluginterfaces/base/ftypes.h"
#include "toolkit/events.h"

namespace tovrin {

// Fills `event`'s character, virtual key and modifiers (event type and repeat flag stay):
// - virtual key: codes 1 … 57 keep their number (the two numberings agree there), others none;
// - character: `key` when not zero, else derived from the code's low byte: the digit and
//   letter codes from 128 map to '0' upwards, the space code to ' ', anything else to none;
// - modifiers: shift, alternate, command and control become Shift, Alt, Control and Super;
//   higher bits are dropped.
void fillKeyboardEvent(VSTGUI::KeyboardEvent& event, Steinberg::char16 key,
                       Steinberg::int16 keyCode, Steinberg::int16 modifiers);

} // namespace tovrin
