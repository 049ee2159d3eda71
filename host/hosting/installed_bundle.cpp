/*
 * Looks for a named plug-in bundle in a fixed order of folders and accepts the first copy that
 * holds a wanted class ID. find_installed_bundle walks bundle_search_folders, skips paths that are
 * not directories, and asks bundle_has_class about each candidate. bundle_has_class scans the
 * bundle's moduleinfo.json for "CID" values as plain text. Only when that file is absent does it
 * load the module and ask its factory. IDs from both sides are compared upper-cased, so a
 * lower-case request still matches.
 */
#include "hosting/installed_bundle.h"

#include "hosting/class_id.h"
#include "hosting/plugin_module.h"
#include "system/executable_path.h"
#include "system/plugin_folders.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tovrin_host {

namespace {
namespace fs = std::filesystem;

// Keeps empty parts, so "a;;b" gives "a", "", "b" and an empty list gives one empty part; callers
// skip empty folders.
std::vector<std::string> split(const std::string& list, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t end; (end = list.find(separator, start)) != std::string::npos; start = end + 1)
        parts.push_back(list.substr(start, end - start));
    parts.push_back(list.substr(start));
    return parts;
}

std::string upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Every "CID" value of a moduleinfo.json, upper-cased: the keys appear only in the class list.
std::vector<std::string> listed_class_ids(const std::string& json) {
    std::vector<std::string> ids;
    const std::string key = "\"CID\"";
    // A text scan, not a JSON parse: for each key it takes the first quoted string after the next
    // colon. A missing colon or quote ends the scan, keeping the IDs found so far.
    for (size_t at = json.find(key); at != std::string::npos; at = json.find(key, at + 1)) {
        const size_t open = json.find('"', json.find(':', at + key.size()));
        const size_t close = open == std::string::npos ? open : json.find('"', open + 1);
        if (close == std::string::npos)
            break;
        ids.push_back(upper(json.substr(open + 1, close - open - 1)));
    }
    return ids;
}

bool module_has_class(const std::string& bundle, const std::string& class_id) {
    std::string error;
    // A module that fails to load counts as not holding the class; its error is dropped.
    const auto module = PluginModule::load(bundle, error);
    if (!module)
        return false;
    Steinberg::IPluginFactory* factory = module->factory();
    for (Steinberg::int32 i = 0; i < factory->countClasses(); ++i) {
        Steinberg::PClassInfo info{};
        if (factory->getClassInfo(i, &info) == Steinberg::kResultOk &&
            class_id_text(info.cid) == class_id)
            return true;
    }
    return false;
}
} // namespace

std::vector<std::string> bundle_search_folders() {
    std::vector<std::string> folders;
    const std::string tool = executable_folder();
    if (!tool.empty()) {
        folders.push_back(tool);
        // The folder above covers running from a build tree, for example /opt/x/bin then /opt/x.
        folders.push_back(fs::u8path(tool).parent_path().u8string());
    }
    std::string listed;
    // When set and not empty, the variable replaces the system folders instead of adding to them.
    if (environment_value(kVst3PathVariable, listed) && !listed.empty()) {
        for (const std::string& folder : split(listed, folder_list_separator()))
            if (!folder.empty())
                folders.push_back(folder);
    } else {
        for (const std::string& folder : system_vst3_folders())
            folders.push_back(folder);
    }
    return folders;
}

bool bundle_has_class(const std::string& bundle, const std::string& class_id) {
    const fs::path info = fs::u8path(bundle) / "Contents" / "Resources" / "moduleinfo.json";
    std::error_code ec;
    // The error_code overload does not throw, so an unreadable path falls back to loading the
    // module.
    if (!fs::is_regular_file(info, ec))
        return module_has_class(bundle, upper(class_id));
    std::ifstream file(info, std::ios::binary);
    const std::string json{std::istreambuf_iterator<char>(file), {}};
    for (const std::string& id : listed_class_ids(json))
        if (id == upper(class_id))
            return true;
    return false;
}

std::string find_installed_bundle(const std::string& bundle_name, const std::string& class_id,
                                  std::string& error) {
    std::string looked;
    for (const std::string& folder : bundle_search_folders()) {
        const fs::path candidate = fs::u8path(folder) / fs::u8path(bundle_name);
        std::error_code ec;
        looked += (looked.empty() ? "" : ", ") + folder;
        if (!fs::is_directory(candidate, ec))
            continue;
        if (bundle_has_class(candidate.u8string(), class_id))
            return candidate.u8string();
        // Notes a bundle of that name that lacks the class, so the error tells a wrong copy from a
        // missing one.
        looked += " (another plug-in's " + bundle_name + ")";
    }
    error = "no " + bundle_name + " found in " + looked + "; name the plug-in with --bundle";
    return {};
}

} // namespace tovrin_host
