/*
 * Builds a moduleinfo JSON document for a plug-in bundle from what its factory reports. It holds
 * the factory's vendor, URL, e-mail and flags, then one entry per class with its ID, category,
 * versions, flags and any snapshot images found under Contents/Resources/Snapshots.
 * module_info_json returns the text, or an empty string with an error. write_module_info prints
 * that text or writes it to a file through a PartialFile, committing only after the write
 * succeeded.
 */
#include "commands/module_info.h"

#include "hosting/plugin_module.h"
#include "system/partial_file.h"

#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/base/ipluginbase.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using namespace Steinberg;

namespace tovrin_host {

namespace {

constexpr const char* snapshot_folder = "Contents/Resources/Snapshots";

std::string text(const char8* field, size_t size) {
    return std::string(field, strnlen(field, size));
}

// A JSON string literal; control characters escaped, other bytes as they are (UTF-8).
std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (const char c : s) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[7];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

const char* boolean(bool value) {
    return value ? "true" : "false";
}

// The factory's string form of a class ID: 32 upper-case hex digits.
std::string class_id(const TUID cid) {
    char8 digits[33] = {};
    FUID::fromTUID(cid).toString(digits);
    return digits;
}

// "2" -> "2.0", "1.5" -> "1.5": a number that reads as a real number.
std::string real(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    std::string s = buffer;
    // "%g" drops a trailing ".0", so it is put back unless the text already has a point or an
    // exponent; 1e+20 stays as it is.
    if (s.find_first_of(".e") == std::string::npos)
        s += ".0";
    return s;
}

// The snapshots of class `cid` in the bundle, by scale factor.
std::vector<std::pair<double, std::string>> snapshots(const fs::path& bundle,
                                                      const std::string& cid) {
    std::vector<std::pair<double, std::string>> found;
    std::error_code ec;
    const std::string prefix = cid + "_snapshot";
    // A missing folder or a failed step ends the listing with what was found so far.
    for (fs::directory_iterator it(bundle / fs::u8path(snapshot_folder), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().u8string();
        // Files that fail the type check or lack the prefix are skipped; an error in the check
        // counts as not a file.
        if (!it->is_regular_file(ec) || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string rest = name.substr(prefix.size());
        double scale = 0.0;
        // "<cid>_snapshot.png" is scale 1, "<cid>_snapshot_2x.png" gives 2, and
        // "<cid>_snapshot_1.5x.png" gives 1.5.
        if (rest == ".png") {
            scale = 1.0;
        } else if (rest.size() > 6 && rest[0] == '_' &&
                   rest.compare(rest.size() - 5, 5, "x.png") == 0) {
            // The size check leaves at least one character between '_' and "x.png": "_2x.png" has
            // 7 characters, leaving "2".
            const std::string number = rest.substr(1, rest.size() - 6);
            char* stop = nullptr;
            scale = std::strtod(number.c_str(), &stop);
            // The whole number must parse and be positive, otherwise the file is ignored.
            if (stop != number.c_str() + number.size() || !(scale > 0.0))
                continue;
        } else {
            continue;
        }
        found.emplace_back(scale, std::string(snapshot_folder) + "/" + name);
    }
    // Pairs sort by scale, then by path, so the list runs from the smallest scale up.
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace

std::string module_info_json(const std::string& bundle, std::string& error) {
    std::error_code ec;
    fs::path folder = fs::u8path(bundle);
    if (!fs::is_directory(folder, ec)) {
        error = "moduleinfo: \"" + bundle + "\" is no bundle folder";
        return {};
    }
    // A path ending in a separator has no file name, so "X.vst3/" becomes "X.vst3" and the stem
    // below is "X".
    if (!folder.has_filename())
        folder = folder.parent_path();
    auto module = PluginModule::load(bundle, error);
    if (!module)
        return {};
    IPluginFactory* factory = module->factory();
    IPtr<IPluginFactory2> factory2;
    {
        IPluginFactory2* f2 = nullptr;
        if (factory->queryInterface(IPluginFactory2::iid, reinterpret_cast<void**>(&f2)) ==
            kResultOk)
            factory2 = owned(f2);
    }
    PFactoryInfo finfo{};
    // Missing factory information fails the whole document.
    if (factory->getFactoryInfo(&finfo) != kResultOk) {
        error = "moduleinfo: the factory of \"" + bundle + "\" gives no factory information";
        return {};
    }

    std::vector<PClassInfo2> classes;
    for (int32 i = 0, count = factory->countClasses(); i < count; ++i) {
        PClassInfo2 info2{};
        PClassInfo info{};
        if (factory2 && factory2->getClassInfo2(i, &info2) == kResultOk) {
            classes.push_back(info2);
        } else if (factory->getClassInfo(i, &info) == kResultOk) {
            // A class known only through basic info gets extended fields of zero flags and empty
            // sub-categories, vendor, version and SDK version.
            classes.emplace_back(info.cid, info.cardinality, info.category, info.name, 0, "", "",
                                 "", "");
        } else {
            // Every class must be described; one that neither call answers fails the document.
            error = "moduleinfo: the factory of \"" + bundle + "\" gives no information on class " +
                    std::to_string(i);
            return {};
        }
    }
    const std::string version =
        classes.empty() ? "" : text(classes[0].version, PClassInfo2::kVersionSize);
    const std::string factory_vendor = text(finfo.vendor, PFactoryInfo::kNameSize);

    std::string json = "{\n";
    json += "  \"Name\": " + quoted(folder.stem().u8string()) + ",\n";
    json += "  \"Version\": " + quoted(version) + ",\n";
    json += "  \"Factory Info\": {\n";
    json += "    \"Vendor\": " + quoted(factory_vendor) + ",\n";
    json += "    \"URL\": " + quoted(text(finfo.url, PFactoryInfo::kURLSize)) + ",\n";
    json += "    \"E-Mail\": " + quoted(text(finfo.email, PFactoryInfo::kEmailSize)) + ",\n";
    json += "    \"Flags\": {\n";
    json +=
        std::string("      \"Unicode\": ") + boolean(finfo.flags & PFactoryInfo::kUnicode) + ",\n";
    json += std::string("      \"Classes Discardable\": ") +
            boolean(finfo.flags & PFactoryInfo::kClassesDiscardable) + ",\n";
    json += std::string("      \"Component Non Discardable\": ") +
            boolean(finfo.flags & PFactoryInfo::kComponentNonDiscardable) + "\n";
    json += "    }\n  },\n";
    json += "  \"Compatibility\": [],\n";
    json += "  \"Classes\": [";
    for (size_t i = 0; i < classes.size(); ++i) {
        const PClassInfo2& c = classes[i];
        const std::string cid = class_id(c.cid);
        // Separators go before each entry after the first, so no trailing comma appears.
        json += i == 0 ? "\n" : ",\n";
        json += "    {\n";
        json += "      \"CID\": " + quoted(cid) + ",\n";
        json +=
            "      \"Category\": " + quoted(text(c.category, PClassInfo::kCategorySize)) + ",\n";
        json += "      \"Name\": " + quoted(text(c.name, PClassInfo::kNameSize)) + ",\n";
        // An empty class vendor stands for the factory's.
        const std::string vendor = text(c.vendor, PClassInfo2::kVendorSize);
        json += "      \"Vendor\": " + quoted(vendor.empty() ? factory_vendor : vendor) + ",\n";
        json += "      \"Version\": " + quoted(text(c.version, PClassInfo2::kVersionSize)) + ",\n";
        json += "      \"SDKVersion\": " + quoted(text(c.sdkVersion, PClassInfo2::kVersionSize)) +
                ",\n";
        const std::string sub = text(c.subCategories, PClassInfo2::kSubCategoriesSize);
        if (!sub.empty()) {
            json += "      \"Sub Categories\": [";
            // Sub-categories split at '|': "Fx|Delay" gives ["Fx", "Delay"], and empty pieces
            // between two bars are kept.
            size_t start = 0;
            for (bool first = true;; first = false) {
                const size_t bar = sub.find('|', start);
                json += (first ? "" : ", ") + quoted(sub.substr(start, bar - start));
                if (bar == std::string::npos)
                    break;
                start = bar + 1;
            }
            json += "],\n";
        }
        json += "      \"Class Flags\": " + std::to_string(c.classFlags) + ",\n";
        json += "      \"Cardinality\": " + std::to_string(c.cardinality) + ",\n";
        json += "      \"Snapshots\": [";
        const auto pictures = snapshots(folder, cid);
        for (size_t s = 0; s < pictures.size(); ++s)
            json += std::string(s == 0 ? "\n" : ",\n") +
                    "        {\"Scale Factor\": " + real(pictures[s].first) +
                    ", \"Path\": " + quoted(pictures[s].second) + "}";
        // An empty list closes on the same line; a filled one closes on its own indented line.
        json += pictures.empty() ? "]\n" : "\n      ]\n";
        json += "    }";
    }
    json += classes.empty() ? "]\n" : "\n  ]\n";
    json += "}\n";
    return json;
}

bool write_module_info(const std::string& bundle, const std::string& output, std::ostream& out,
                       std::string& error) {
    const std::string json = module_info_json(bundle, error);
    // Success always yields text starting with "{", so an empty string signals failure.
    if (json.empty())
        return false;
    if (output.empty()) {
        out << json;
        return true;
    }
    PartialFile partial(output);
    {
        std::ofstream file(fs::u8path(partial.path()), std::ios::binary | std::ios::trunc);
        file << json;
        // A file that failed to open also fails here, since the stream is then in a failed state.
        if (!file.flush()) {
            error = "cannot write \"" + output + "\"";
            return false;
        }
    }
    // Only a flushed file is committed; the error returns above leave commit uncalled.
    return partial.commit(error);
}

} // namespace tovrin_host
