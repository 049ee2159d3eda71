// Class IDs of the plug-in's two halves: the only thing the processor, the controller and
// the factory share.
#pragma once

#include "pluginterfaces/base/funknown.h"

namespace tovrin {

inline const Steinberg::FUID processor_class_id(0xE17D4779, 0x550E4A5B, 0x9B35DC45, 0xD320595F);
inline const Steinberg::FUID controller_class_id(0xBD5C6642, 0x66834FA3, 0xBE8D7516, 0xE6745DB5);

} // namespace tovrin
