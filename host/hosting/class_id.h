// A class ID as text, the same on every platform.
#pragma once

#include "pluginterfaces/base/funknown.h"

#include <string>

namespace tovrin_host {

// 32 upper-case hex digits in the order hosts and moduleinfo.json use ("E17D4779..."), on
// Windows too, where the bytes in memory are in COM order.
std::string class_id_text(const Steinberg::TUID cid);
std::string class_id_text(const Steinberg::FUID& id);

} // namespace tovrin_host
