/*
 * Prints one line per parameter: the plug-in's text of its current value with the units appended,
 * or the raw normalized number when the plug-in gives no text.
 */
#include "console/parameter_values.h"

#include <string>

namespace tovrin_host {

void print_parameter_values(const PluginInstance& instance, std::ostream& out) {
    if (!instance.has_controller()) {
        out << "  no edit controller: the values cannot be shown\n";
        return;
    }
    for (const auto& p : instance.parameters()) {
        const double value = instance.parameter_value(p.id);
        std::string shown = instance.value_text(p.id, value);
        if (!shown.empty() && !p.units.empty())
            shown += " " + p.units;
        // Trims the blanks the plug-in's text may end with, so each line ends at the value.
        while (!shown.empty() && shown.back() == ' ')
            shown.pop_back();
        out << "  " << p.title << ": " << (shown.empty() ? std::to_string(value) : shown) << "\n";
    }
}

} // namespace tovrin_host
