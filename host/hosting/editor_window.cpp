/*
 * Implements the shared window behaviour over the three native primitives pump, configure and
 * capture. joinView attaches the view and takes its first size. Both resize paths size the window
 * before calling the view's onSize. The run loops call pump until closed is set, and picture polls
 * captures until they settle.
 */
#include "hosting/editor_window.h"

#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"

#include <algorithm>
#include <chrono>

namespace tovrin_host {

using namespace Steinberg;

namespace {
using Clock = std::chrono::steady_clock;
} // namespace

bool EditorWindowBase::joinView(IPlugFrame* frame, double scale, std::string& error) {
    view->setFrame(frame);
    if (scale != 1.0) {
        // Content scaling is asked for only when the scale is not 1; the interface returned by
        // queryInterface is released after use.
        IPlugViewContentScaleSupport* scaling = nullptr;
        if (view->queryInterface(IPlugViewContentScaleSupport::iid,
                                 reinterpret_cast<void**>(&scaling)) == kResultOk &&
            scaling) {
            scaling->setContentScaleFactor(static_cast<float>(scale));
            scaling->release();
        }
    }
    ViewRect size;
    if (view->getSize(&size) != kResultTrue || size.getWidth() <= 0 || size.getHeight() <= 0) {
        error = "the editor reports no size";
        return false;
    }
    currentWidth = size.getWidth();
    currentHeight = size.getHeight();
    return true;
}

tresult EditorWindowBase::resizeForView(IPlugView* asking, ViewRect* newSize) {
    // Only the view this window holds may resize it; a null or non-positive size is refused with
    // kInvalidArgument.
    if (asking != view || !newSize || newSize->getWidth() <= 0 || newSize->getHeight() <= 0)
        return kInvalidArgument;
    ViewRect size(0, 0, newSize->getWidth(), newSize->getHeight());
    configure(size.getWidth(), size.getHeight());
    view->onSize(&size);
    return kResultTrue;
}

void EditorWindowBase::run(const std::function<void()>& tick) {
    while (!closed) {
        pump(20);
        if (tick)
            tick();
    }
}

bool EditorWindowBase::runFor(int milliseconds) {
    const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (!closed) {
        // Rounded up: a wait cut short of the deadline would spin on waits of 0 ms.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0)
            break;
        pump(static_cast<int>(left));
    }
    return !closed;
}

void EditorWindowBase::userResize(int width, int height) {
    // A view that cannot resize leaves the window unchanged. Otherwise the view may adjust the
    // rectangle, and both the window and the view take the adjusted size.
    if (view->canResize() != kResultTrue)
        return;
    ViewRect r(0, 0, width, height);
    view->checkSizeConstraint(&r);
    configure(r.getWidth(), r.getHeight());
    view->onSize(&r);
}

bool EditorWindowBase::picture(std::vector<uint32_t>& result, int timeoutMs, std::string& error) {
    std::vector<uint32_t> previous, pixels;
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    bool settled = false;
    // Each pass handles events for 50 ms. The loop ends when the picture settles, the timeout
    // passes, or the window closes (runFor returns false).
    while (!settled && Clock::now() < end && runFor(50)) {
        if (!capture(pixels)) {
            error = "the window's pixels cannot be read (is it wholly on the screen?)";
            return false;
        }
        const bool painted = std::none_of(pixels.begin(), pixels.end(), [](uint32_t p) {
            return (p & 0xffffff) == unpaintedColour;
        });
        // Settling needs two equal, fully painted captures in a row; previous starts empty, so the
        // first capture never counts.
        settled = painted && pixels == previous;
        previous.swap(pixels);
    }
    if (!settled) {
        error = "the editor did not paint its window";
        return false;
    }
    result.swap(previous);
    return true;
}

} // namespace tovrin_host
