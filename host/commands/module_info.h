// `moduleinfo`: the description hosts read from a bundle's Contents/Resources/moduleinfo.json to
// know its classes without loading its code, made from a fresh query of the bundle's factory.
#pragma once

#include <ostream>
#include <string>

namespace tovrin_host {

// The JSON description of the bundle folder `bundle`: its name (the folder's name without
// ".vst3"), its version (the first class's), the factory information, and per class in factory
// order its PClassInfo2 fields (an empty vendor as the factory's vendor) and the snapshots
// found in Contents/Resources/Snapshots
// ("<CID>_snapshot.png" at scale 1, "<CID>_snapshot_<F>x.png" at scale F). Empty with a
// one-line error when the bundle does not load.
std::string module_info_json(const std::string& bundle, std::string& error);

// Writes the description to `output` (replaced only once complete), or to `out` when `output`
// is empty. False with a one-line error.
bool write_module_info(const std::string& bundle, const std::string& output, std::ostream& out,
                       std::string& error);

} // namespace tovrin_host
