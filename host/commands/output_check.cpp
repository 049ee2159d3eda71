/*
 * Checks a run's planned inputs and outputs against one another by file key. A preset output whose
 * path already holds a file that is not a preset is refused first. After that, each output is
 * compared with every input and with each earlier output. The first conflict found becomes the
 * error, and the check stops there.
 */
#include "commands/output_check.h"

#include "hosting/preset_file.h"
#include "system/file_identity.h"

#include <filesystem>

namespace tovrin_host {

namespace {
// path points into the caller's vector, so a Keyed is valid only while that vector is unchanged.
struct Keyed {
    const std::string* path;
    FileKey key;
    bool preset; // an output that may replace a preset, the run's own included
};

std::vector<Keyed> keyed(const std::vector<std::string>& paths, bool presets) {
    std::vector<Keyed> result;
    for (const std::string& path : paths)
        result.push_back({&path, file_key(path), presets});
    return result;
}

std::string quoted(const std::string& path) {
    return "\"" + path + "\"";
}
} // namespace

bool check_planned_files(const PlannedFiles& files, std::string& error) {
    const std::vector<Keyed> inputs = keyed(files.inputs, false);
    std::vector<Keyed> outputs = keyed(files.outputs, false);
    // Preset outputs join the outputs list only after their existence check, so a preset path can
    // still clash with an ordinary output.
    for (const Keyed& preset : keyed(files.preset_outputs, true)) {
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::u8path(*preset.path), ec) &&
            !is_preset_file(*preset.path)) {
            error = quoted(*preset.path) + " exists and is not a preset: it is not replaced";
            return false;
        }
        outputs.push_back(preset);
    }
    for (size_t i = 0; i < outputs.size(); ++i) {
        for (const Keyed& input : inputs)
            if (outputs[i].key == input.key && !outputs[i].preset) {
                error = "the output " + quoted(*outputs[i].path) + " would replace the input " +
                        quoted(*input.path) + ": choose another output";
                return false;
            }
        // Comparing only with earlier outputs reports each duplicate pair once, with the earlier
        // path named first.
        for (size_t j = 0; j < i; ++j)
            if (outputs[i].key == outputs[j].key) {
                error = "the outputs " + quoted(*outputs[j].path) + " and " +
                        quoted(*outputs[i].path) + " are the same file: choose another";
                return false;
            }
    }
    return true;
}

} // namespace tovrin_host
