// The host's IComponentHandler for the edit controller. Edits go to a listener when one is set
// (the editor window's commands print them and pass them to the processor) and are dropped
// otherwise; restart requests are recorded. A request for a parameter's context menu is told to
// the listener too (the tool has no menus to show: none is returned).
#pragma once

#include "base/source/fobject.h"
#include "pluginterfaces/vst/ivstcontextmenu.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <functional>

namespace tovrin_host {

class ComponentHandler : public Steinberg::FObject,
                         public Steinberg::Vst::IComponentHandler,
                         public Steinberg::Vst::IComponentHandler3 {
public:
    enum class Edit { begin, perform, end, menu };
    // Called for every edit: its kind, the parameter and (for perform) the normalized value.
    // For a context menu: the parameter under the pointer, or value -1 when there is none.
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
    Steinberg::Vst::IContextMenu* PLUGIN_API
    createContextMenu(Steinberg::IPlugView*, const Steinberg::Vst::ParamID* paramID) override {
        tell(Edit::menu, paramID ? *paramID : 0, paramID ? 0.0 : -1.0);
        return nullptr;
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
    DEF_INTERFACE(Steinberg::Vst::IComponentHandler3)
    END_DEFINE_INTERFACES(FObject)

private:
    Steinberg::tresult tell(Edit edit, Steinberg::Vst::ParamID id, double value) {
        if (listener)
            listener(edit, id, value);
        return Steinberg::kResultOk;
    }
};

} // namespace tovrin_host
