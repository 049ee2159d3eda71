/*
 * Makes the context-menu targets. Each MenuTarget is bound to one controller and one action, so
 * the host's item tag is not needed; running the item calls the controller's runMenuAction.
 */
#include "controller/editor_menu.h"

#include "base/source/fobject.h"
#include "controller/plugin_controller.h"

namespace tovrin {

namespace {

class MenuTarget final : public Steinberg::FObject, public Steinberg::Vst::IContextMenuTarget {
public:
    MenuTarget(PluginController* controller, MenuAction action)
        : controller(controller), action(action) {}

    Steinberg::tresult PLUGIN_API executeMenuItem(Steinberg::int32 /*tag*/) override {
        // With a null controller the target reports kResultFalse and runs nothing.
        if (!controller)
            return Steinberg::kResultFalse;
        controller->runMenuAction(action);
        return Steinberg::kResultOk;
    }

    OBJ_METHODS(MenuTarget, FObject)
    REFCOUNT_METHODS(FObject)
    DEFINE_INTERFACES
    DEF_INTERFACE(Steinberg::Vst::IContextMenuTarget)
    END_DEFINE_INTERFACES(FObject)

private:
    // Holds a reference, so the controller outlives any target the host keeps.
    Steinberg::IPtr<PluginController> controller;
    MenuAction action;
};

} // namespace

Steinberg::Vst::IContextMenuTarget* createMenuTarget(PluginController* controller,
                                                      MenuAction action) {
    return new MenuTarget(controller, action);
}

} // namespace tovrin
