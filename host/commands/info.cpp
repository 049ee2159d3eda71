/*
 * Prints what a plug-in bundle offers. It shows the factory's own information and one line per
 * class. For the effect instance created from the module, it shows the audio and event buses, the
 * parameters, optionally the values a preset sets, and the latency after starting at the given
 * rate. When a preset is named, all of this is held in a string stream and copied out only at the
 * end, so a preset that fails to load leaves the output empty.
 */
#include "commands/info.h"

#include "hosting/plugin_instance.h"
#include "hosting/preset_file.h"

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <cstdio>
#include <cstring>
#include <sstream>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace tovrin_host {

namespace {
std::string text(const char8* field, size_t size) {
    // The factory's text fields are fixed-size arrays that need not end in a zero byte; strnlen
    // stops at their size.
    return std::string(field, strnlen(field, size));
}

std::string class_id(const TUID cid) {
    char hex[33];
    // Each of the 16 bytes becomes two upper-case hex digits. A size of 3 leaves room for
    // snprintf's terminating zero, and the last zero ends the string at hex[32].
    for (int i = 0; i < 16; ++i)
        std::snprintf(hex + 2 * i, 3, "%02X", static_cast<unsigned char>(cid[i]));
    return hex;
}

std::string flag_names(int32 flags) {
    static const std::pair<int32, const char*> names[] = {
        {ParameterInfo::kCanAutomate, "automatable"},
        {ParameterInfo::kIsReadOnly, "read-only"},
        {ParameterInfo::kIsWrapAround, "wrap-around"},
        {ParameterInfo::kIsList, "list"},
        {ParameterInfo::kIsHidden, "hidden"},
        {ParameterInfo::kIsProgramChange, "program-change"},
        {ParameterInfo::kIsBypass, "bypass"}};
    std::string result;
    // Set bits are joined by commas in table order: automatable plus bypass gives
    // "automatable,bypass", and no known bit gives "none".
    for (const auto& [bit, name] : names)
        if (flags & bit)
            result += (result.empty() ? "" : ",") + std::string(name);
    return result.empty() ? "none" : result;
}

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}
} // namespace

bool print_info(const std::string& bundle, double sample_rate, const std::string& preset,
                std::ostream& shown, std::string& error) {
    // With a preset, nothing is shown unless it loads.
    std::ostringstream held;
    std::ostream& out = preset.empty() ? shown : held;
    auto module = PluginModule::load(bundle, error);
    if (!module)
        return false;
    IPluginFactory* factory = module->factory();
    out << "binary: " << module->binary_path() << "\n";
    PFactoryInfo finfo{};
    // Factory information is optional; its line is left out when the call fails.
    if (factory->getFactoryInfo(&finfo) == kResultOk)
        out << "factory: vendor " << quoted(text(finfo.vendor, PFactoryInfo::kNameSize)) << ", url "
            << quoted(text(finfo.url, PFactoryInfo::kURLSize)) << ", email "
            << quoted(text(finfo.email, PFactoryInfo::kEmailSize)) << ", flags " << finfo.flags
            << "\n";

    IPtr<IPluginFactory2> factory2;
    {
        IPluginFactory2* f2 = nullptr;
        if (factory->queryInterface(IPluginFactory2::iid, reinterpret_cast<void**>(&f2)) ==
            kResultOk)
            factory2 = owned(f2);
    }
    const int32 count = factory->countClasses();
    out << "classes: " << count << "\n";
    for (int32 i = 0; i < count; ++i) {
        PClassInfo2 info2{};
        PClassInfo info{};
        // The extended class info is used when the factory offers it; otherwise the basic info is
        // used, and a class that neither call describes is skipped.
        if (factory2 && factory2->getClassInfo2(i, &info2) == kResultOk) {
            out << "  [" << i << "] " << quoted(text(info2.name, PClassInfo::kNameSize))
                << " category " << quoted(text(info2.category, PClassInfo::kCategorySize))
                << " sub-categories "
                << quoted(text(info2.subCategories, PClassInfo2::kSubCategoriesSize)) << " flags "
                << info2.classFlags << " version "
                << quoted(text(info2.version, PClassInfo2::kVersionSize)) << " sdk "
                << quoted(text(info2.sdkVersion, PClassInfo2::kVersionSize)) << " vendor "
                << quoted(text(info2.vendor, PClassInfo2::kVendorSize)) << " cid "
                << class_id(info2.cid) << "\n";
        } else if (factory->getClassInfo(i, &info) == kResultOk) {
            out << "  [" << i << "] " << quoted(text(info.name, PClassInfo::kNameSize))
                << " category " << quoted(text(info.category, PClassInfo::kCategorySize)) << " cid "
                << class_id(info.cid) << "\n";
        }
    }

    auto instance = PluginInstance::create(*module, error);
    // With a preset, the held lines are dropped on this return.
    if (!instance || (!preset.empty() && !load_preset(*instance, preset, error)))
        return false;
    out << "audio effect: " << quoted(instance->class_name()) << "\n";
    // Inputs are listed before outputs, and buses in index order.
    for (auto direction : {kInput, kOutput}) {
        const auto buses = instance->audio_buses(direction);
        for (size_t i = 0; i < buses.size(); ++i)
            out << "  " << (direction == kInput ? "input" : "output") << " bus " << i << ": "
                << quoted(buses[i].name) << ", " << buses[i].channels << " channels, "
                << (buses[i].bus_type == kMain ? "main" : "aux")
                << ((buses[i].flags & BusInfo::kDefaultActive) ? ", active by default" : "")
                << "\n";
        const int32 events = instance->event_bus_count(direction);
        // Event buses are listed only when there are some.
        if (events > 0)
            out << "  " << (direction == kInput ? "input" : "output") << " event buses: " << events
                << "\n";
    }
    if (!instance->has_controller())
        out << "  no edit controller\n";
    const auto& parameters = instance->parameters();
    out << "parameters: " << parameters.size() << "\n";
    for (const auto& p : parameters)
        out << "  id " << p.id << ": " << quoted(p.title) << " short " << quoted(p.short_title)
            << " units " << quoted(p.units) << " steps " << p.step_count << " default "
            << p.default_normalized << " "
            << quoted(instance->value_text(p.id, p.default_normalized)) << " flags "
            << flag_names(p.flags) << "\n";

    if (!preset.empty()) {
        out << "preset " << quoted(preset) << ":\n";
        if (!instance->has_controller())
            out << "  no edit controller: the values cannot be shown\n";
        for (const auto& p : parameters) {
            const double value = instance->parameter_value(p.id);
            std::string shown = instance->value_text(p.id, value);
            // Units follow only a non-empty value text. Trailing spaces are then trimmed, and an
            // empty text falls back to the raw normalized value.
            if (!shown.empty() && !p.units.empty())
                shown += " " + p.units;
            while (!shown.empty() && shown.back() == ' ')
                shown.pop_back();
            out << "  " << p.title << ": " << (shown.empty() ? std::to_string(value) : shown)
                << "\n";
        }
    }
    std::string start_error;
    // A failed start is printed in place of the latency and does not fail the command.
    if (instance->start(sample_rate, 512, 32, false, start_error))
        out << "latency at " << sample_rate << " Hz: " << instance->latency_samples()
            << " samples\n";
    else
        out << "latency at " << sample_rate << " Hz: unknown (" << start_error << ")\n";
    // Without a preset, held is empty and this adds nothing.
    shown << held.str();
    return true;
}

} // namespace tovrin_host
