// The exported function through which the host reaches the plug-in's classes.
#include "entry/plugin_classes.h"

#include <exception>

namespace {

// The one factory alive, or null; cleared by the factory when its last reference goes.
tovrin::PluginFactory* currentFactory = nullptr;

} // namespace

extern "C" {

// The factory, with a reference for the caller: a new one on the first call, the same one
// while the host still holds it. Null when it cannot be built.
SMTG_EXPORT_SYMBOL Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory() {
    try {
        if (!currentFactory) {
            currentFactory = tovrin::createPluginFactory(&currentFactory);
        } else {
            currentFactory->addRef();
        }
        return currentFactory;
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // extern "C"
