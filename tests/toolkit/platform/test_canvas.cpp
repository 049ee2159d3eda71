/*
 * Keeps one offscreen context per size for the whole program. On reuse, it returns the context to
 * the state saved when it was made and clears the surface to transparent.
 */
#include "test_canvas.h"

#include <map>
#include <memory>
#include <utility>

namespace drawtest {

VSTGUI::OffscreenContext* sharedCanvas(int width, int height) {
    static std::map<std::pair<int, int>, std::unique_ptr<VSTGUI::OffscreenContext>> canvases;
    auto& canvas = canvases[{width, height}];
    if (!canvas) {
        canvas = VSTGUI::createOffscreenContext(width, height);
        if (canvas)
            canvas->getDrawContext()->saveGlobalState();
        // A size whose creation failed is stored as null, and so is retried on the next call.
        return canvas.get();
    }
    VSTGUI::CDrawContext* context = canvas->getDrawContext();
    // Restores and then saves again, so the baseline stays on the stack, one deep, for the next
    // call.
    context->restoreGlobalState();
    context->saveGlobalState();
    context->clearRect(context->getSurfaceRect());
    return canvas.get();
}

} // namespace drawtest
