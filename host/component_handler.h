// The host's IComponentHandler for the edit controller. The tool has no user interface and
// no automation recording, so edits are accepted and dropped; restart requests are recorded.
#pragma once

#include "base/source/fobject.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

namespace tovrin_host {

class ComponentHandler : public Steinberg::FObject, public Steinberg::Vst::IComponentHandler {
public:
    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID) override {
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID,
                                              Steinberg::Vst::ParamValue) override {
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID) override {
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override {
        restart_flags |= flags;
        return Steinberg::kResultOk;
    }

    // Vst::RestartFlags requested since construction.
    Steinberg::int32 restart_flags = 0;

    OBJ_METHODS(ComponentHandler, FObject)
    REFCOUNT_METHODS(FObject)
    DEFINE_INTERFACES
    DEF_INTERFACE(Steinberg::Vst::IComponentHandler)
    END_DEFINE_INTERFACES(FObject)
};

} // namespace tovrin_host
