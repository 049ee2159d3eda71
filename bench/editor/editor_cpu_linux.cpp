// What an open editor costs the host process while the host moves a parameter, as a DAW
// playing automation does: the real bundle loaded by the host tool's code, its editor in a real
// X11 window of the given size on $DISPLAY, and the process's CPU time (user and system, all
// threads) over stretches of the host changing Offset at a steady rate, interleaved with
// stretches of the same editor sitting idle. Prints the medians and the CPU time per change
// beyond idle, everything included: the controller's update, drawing, and getting the pixels
// to the X server (the server's own time is not the process's).
//
// editor_cpu BUNDLE [--size WxH] [--rate CHANGES_PER_SECOND] [--seconds S] [--repetitions N]
//            [--picture OUT.png]   (the window as it is after the last change)
#include "hosting/editor_window.h"
#include "hosting/plugin_instance.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: editor_cpu BUNDLE [--size WxH] [--rate HZ] [--seconds S] "
                             "[--repetitions N] [--picture OUT.png]\n");
        return 2;
    }
    const std::string bundle = argv[1];
    int width = 1286, height = 2160, repetitions = 5;
    std::string picturePath;
    double rate = 30, seconds = 4;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--size"))
            std::sscanf(argv[i + 1], "%dx%d", &width, &height);
        else if (!std::strcmp(argv[i], "--rate"))
            rate = std::atof(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--seconds"))
            seconds = std::atof(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--repetitions"))
            repetitions = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--picture"))
            picturePath = argv[i + 1];
    }
    if (!(rate > 0) || !(seconds > 0) || repetitions < 1) {
        std::fprintf(stderr, "editor_cpu: bad arguments\n");
        return 2;
    }

    std::string error;
    tovrin_host::LoadedPlugin plugin;
    if (!plugin.load(bundle, error) || !plugin.instance->start(48000, 512, 32, false, error)) {
        std::fprintf(stderr, "editor_cpu: %s\n", error.c_str());
        return 1;
    }
    Steinberg::Vst::IEditController* controller = plugin.instance->edit_controller();
    Steinberg::IPlugView* view = controller ? controller->createView("editor") : nullptr;
    if (!view) {
        std::fprintf(stderr, "editor_cpu: no editor\n");
        return 1;
    }
    int status = 0;
    {
        auto window = tovrin_host::EditorWindow::open(view, 1.0, "", error);
        std::vector<uint32_t> pixels;
        if (window)
            window->userResize(width, height);
        if (!window || !window->picture(pixels, 20000, error)) {
            std::fprintf(stderr, "editor_cpu: %s\n", error.c_str());
            status = 1;
        } else {
            // One change everywhere first, so that whatever is built on the first change is.
            controller->setParamNormalized(1, 0.3);
            window->runFor(500);
            double value = 0.3;
            std::vector<double> idleLoad, changingLoad, perChangeMs, rates;
            for (int r = 0; r < repetitions; ++r) {
                double cpu = processCpuSeconds(), wall = wallSeconds();
                window->runFor(static_cast<int>(seconds * 1000));
                const double idle = (processCpuSeconds() - cpu) / (wallSeconds() - wall);
                cpu = processCpuSeconds();
                wall = wallSeconds();
                // Changes on a steady clock: the n-th at n / rate seconds.
                int changes = 0;
                while (wallSeconds() - wall < seconds) {
                    value = value >= 0.95 ? 0.05 : value + 0.013;
                    controller->setParamNormalized(1, value);
                    ++changes;
                    const double due = wall + changes / rate;
                    const int waitMs = static_cast<int>((due - wallSeconds()) * 1000);
                    window->runFor(std::max(waitMs, 1));
                }
                const double elapsed = wallSeconds() - wall;
                const double used = processCpuSeconds() - cpu;
                idleLoad.push_back(idle);
                changingLoad.push_back(used / elapsed);
                perChangeMs.push_back((used - idle * elapsed) / changes * 1000);
                rates.push_back(changes / elapsed);
            }
            std::printf("editor %d x %d, Offset changed %.1f times a second, medians of %d:\n",
                        width, height, median(rates), repetitions);
            std::printf("  idle              %6.2f %% of a core\n", 100 * median(idleLoad));
            std::printf("  changing          %6.2f %% of a core\n", 100 * median(changingLoad));
            std::printf("  beyond idle       %6.2f %% of a core\n",
                        100 * (median(changingLoad) - median(idleLoad)));
            std::printf("  per change        %6.3f ms CPU\n", median(perChangeMs));
            if (!picturePath.empty() && !window->savePicture(picturePath, 20000, error)) {
                std::fprintf(stderr, "editor_cpu: %s\n", error.c_str());
                status = 1;
            }
        }
    }
    view->release();
    return status;
}
