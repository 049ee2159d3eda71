// `info`: what a plug-in bundle offers, as a host sees it.
#pragma once

#include <ostream>
#include <string>

namespace tovrin_host {

// Prints the factory, its classes, and for the audio effect its buses, parameters and the
// latency at sample_rate. With a preset file (not empty), the effect is loaded from it first
// and the values it holds are printed by parameter name. False with a one-line error.
bool print_info(const std::string& bundle, double sample_rate, const std::string& preset,
                std::ostream& out, std::string& error);

} // namespace tovrin_host
