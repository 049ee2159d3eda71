// The host's IComponentHandler for the edit controller. Edits go to a listener when one is set
// (the editor window's commands print them and pass them to the processor) and are dropped
// otherwise; restart requests are recorded.
#pragma once

#include "base/source/fobject.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <functional>

namespace tovrin_host {

class ComponentHandler : public Steinberg::FObject, public Steinberg::Vst::IComponentHandler {
public:
    enum class Edit { begin, perform, end };
    // Called for every edit: its kind, the parameter and (for perform) the normalized value.
    using EditListener = std::function<void(Edit, Steinberg::Vst::ParamID, double)>;

    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override {
        return tell(Edit::begin, id, 0.0);
    }
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id,
                                              Steinberg::Vst::ParamValue value) override {
        return tell(Edit::perform, id, value);
    }
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override {
        return tell(Edit::end, id, 0.0);
    }
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override {
        restart_flags |= flags;
        return Steinberg::kResultOk;
    }

    // Vst::RestartFlags requested since construction.
    Steinberg::int32 restart_flags = 0;
    EditListener listener;

    OBJ_METHODS(ComponentHandler, FObject)
    REFCOUNT_METHODS(FObject)
    DEFINE_INTERFACES
    DEF_INTERFACE(Steinberg::Vst::IComponentHandler)
    END_DEFINE_INTERFACES(FObject)

private:
    Steinberg::tresult tell(Edit edit, Steinberg::Vst::ParamID id, double value) {
        if (listener)
            listener(edit, id, value);
        return Steinberg::kResultOk;
    }
};

} // namespace tovrin_host
