/*
 * Builds the factory from the vendor description and two classes, each with a function that
 * returns a new object cast to the interface the factory hands out.
 */
#include "entry/plugin_classes.h"

#include "controller/maker.h"
#include "controller/plugin_controller.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "processor/plugin_ids.h"
#include "processor/plugin_processor.h"
#include "tovrin_version.h"

namespace tovrin {

using namespace Steinberg;

namespace {

constexpr const char* sdk_version = "VST 3.8.0";

FUnknown* createProcessor(void* /*context*/) {
    // The cast picks the IAudioProcessor base, so the FUnknown returned is that interface's, and
    // the construction's reference goes to createInstance.
    return static_cast<Vst::IAudioProcessor*>(new PluginProcessor);
}

FUnknown* createController(void* /*context*/) {
    return static_cast<Vst::IEditController*>(new PluginController);
}

} // namespace

PluginFactory* createPluginFactory(PluginFactory** self) {
    auto* factory = new PluginFactory(
        PFactoryInfo(maker_name, maker_url, maker_email, PFactoryInfo::kUnicode), self);
    // Registration order fixes the class indices: the processor is index 0 and the controller
    // index 1.
    factory->registerClass(PClassInfo2(processor_class_id, PClassInfo::kManyInstances,
                                       kVstAudioEffectClass, "Tovrin", Vst::kDistributable,
                                       Vst::PlugType::kFx, nullptr, product_version, sdk_version),
                           createProcessor);
    factory->registerClass(PClassInfo2(controller_class_id, PClassInfo::kManyInstances,
                                       kVstComponentControllerClass, "Tovrin Controller", 0,
                                       nullptr, nullptr, product_version, sdk_version),
                           createController);
    return factory;
}

} // namespace tovrin
