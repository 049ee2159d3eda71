/*
 * Converts a TUID to an FUID, whose toString writes 32 digits and a terminator into the
 * 33-character buffer.
 */
#include "hosting/class_id.h"

namespace tovrin_host {

std::string class_id_text(const Steinberg::TUID cid) {
    return class_id_text(Steinberg::FUID::fromTUID(cid));
}

std::string class_id_text(const Steinberg::FUID& id) {
    Steinberg::char8 digits[33] = {};
    id.toString(digits);
    return digits;
}

} // namespace tovrin_host
