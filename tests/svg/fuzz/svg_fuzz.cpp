// libFuzzer target for the SVG parser: any byte string is parsed as a document, the result is
// checked against the structural promises of a parsed image and released. Built by run.sh.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "svg_test_util.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    NSVGimage* image = nsvgParse(text.c_str(), "px", 96.0f);
    std::string broken = svgtest::checkInvariants(image);
    if (!broken.empty()) {
        std::fprintf(stderr, "invariant broken: %s\n", broken.c_str());
        std::abort();
    }
    nsvgDelete(image);
    return 0;
}
