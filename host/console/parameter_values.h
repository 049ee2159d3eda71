// The values a plug-in's parameters hold, by name, as the user reads them.
#pragma once

#include "hosting/plugin_instance.h"

#include <ostream>

namespace tovrin_host {

// One line per parameter, "  Offset: 3.30 ms", in the plug-in's own texts with its units; a
// note instead when the plug-in has no edit controller to show them.
void print_parameter_values(const PluginInstance& instance, std::ostream& out);

} // namespace tovrin_host
