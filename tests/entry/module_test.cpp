// The built bundle binary, driven as a host drives it: entry points, factory, both classes,
// the parameter list and the states handed between the two halves.
#include "loaded_module.h"
#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "processor/host_fakes.h"
#include "public.sdk/source/common/memorystream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace tovrin::testing {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

// The class ids the factory is expected to report for the processor and the controller.
const FUID processorId(0xE17D4779, 0x550E4A5B, 0x9B35DC45, 0xD320595F);
const FUID controllerId(0xBD5C6642, 0x66834FA3, 0xBE8D7516, 0xE6745DB5);

// Keeps only the low byte of each UTF-16 unit, which is enough for the ASCII names and titles
// compared here.
std::string narrow(const char16* text) {
    std::string out;
    for (; *text; ++text) {
        out += static_cast<char>(*text);
    }
    return out;
}

std::string textOf(IEditController& controller, ParamID id, ParamValue value) {
    String128 text{};
    // Answers "?" when the controller refuses, so a failed call shows as a mismatched string
    // rather than as an empty buffer.
    return controller.getParamStringByValue(id, value, text) == kResultOk ? narrow(text) : "?";
}

class ModuleTest : public ::testing::Test {
protected:
    // Every test starts with the binary loaded, entered once, and one factory reference held; an
    // ASSERT failure here skips the test body.
    void SetUp() override {
        ASSERT_TRUE(module.loaded()) << TOVRIN_BUNDLE_BINARY;
        ASSERT_TRUE(module.enter());
        // owned() adopts the reference GetPluginFactory returned, without adding another.
        factory = owned(module.factory());
        ASSERT_TRUE(factory);
    }
    void TearDown() override {
        // The factory is released before exit, so the module leaves with no factory reference
        // outstanding.
        factory = nullptr;
        EXPECT_TRUE(module.exit());
    }

    // A processor and the controller it names, both created through the factory and
    // initialised.
    void createPair(IPtr<IComponent>& processor, IPtr<IEditController>& controller) {
        // The controller is created from the id the processor names, not from controllerId, so the
        // processor's link to its controller is exercised too.
        IComponent* component = nullptr;
        ASSERT_EQ(factory->createInstance(processorId, IComponent::iid,
                                          reinterpret_cast<void**>(&component)),
                  kResultOk);
        processor = owned(component);
        TUID named{};
        ASSERT_EQ(processor->getControllerClassId(named), kResultOk);
        IEditController* edit = nullptr;
        ASSERT_EQ(
            factory->createInstance(named, IEditController::iid, reinterpret_cast<void**>(&edit)),
            kResultOk);
        controller = owned(edit);
        // Both halves are initialised with a null host context.
        ASSERT_EQ(processor->initialize(nullptr), kResultOk);
        ASSERT_EQ(controller->initialize(nullptr), kResultOk);
    }

    // TOVRIN_BUNDLE_BINARY is a compile-time macro holding the binary's path; SetUp reports it
    // when loading fails.
    LoadedModule module{TOVRIN_BUNDLE_BINARY};
    IPtr<IPluginFactory> factory;
};

TEST_F(ModuleTest, FactoryIsSharedWhileHeld) {
    IPluginFactory* again = module.factory();
    EXPECT_EQ(again, factory.get());
    // addRef returns the new count: one reference from the fixture, one from the second factory()
    // call, one from addRef itself, so 3; the two releases drop the last two.
    EXPECT_EQ(again->addRef(), 3u); // the fixture's, the second call's and this one
    again->release();
    again->release();
}

TEST_F(ModuleTest, DescribesTheMakerAndBothClasses) {
    PFactoryInfo info;
    ASSERT_EQ(factory->getFactoryInfo(&info), kResultOk);
    EXPECT_STREQ(info.vendor, "Quorbel");
    // rfind with start 0 returns 0 only when the email begins with "mailto:".
    EXPECT_EQ(std::string(info.email).rfind("mailto:", 0), 0u);
    EXPECT_NE(std::string(info.url), "");
    EXPECT_EQ(info.flags, PFactoryInfo::kUnicode);

    ASSERT_EQ(factory->countClasses(), 2);
    // queryInterface adds a reference, which owned() adopts on the next line.
    IPluginFactory3* third = nullptr;
    ASSERT_EQ(factory->queryInterface(IPluginFactory3::iid, reinterpret_cast<void**>(&third)),
              kResultOk);
    IPtr<IPluginFactory3> factory3 = owned(third);
    struct Expected {
        const FUID& id;
        const char* category;
        const char* name;
        uint32 flags;
        const char* subCategories;
    };
    const Expected classes[] = {
        {processorId, "Audio Module Class", "Tovrin", kDistributable, "Fx"},
        {controllerId, "Component Controller Class", "Tovrin Controller", 0, ""},
    };
    // Each class is checked through all three info calls: getClassInfo2, getClassInfoUnicode and
    // plain getClassInfo.
    for (int32 index = 0; index < 2; ++index) {
        SCOPED_TRACE(index);
        const Expected& expected = classes[index];
        PClassInfo2 info;
        ASSERT_EQ(factory3->getClassInfo2(index, &info), kResultOk);
        EXPECT_EQ(FUID::fromTUID(info.cid), expected.id);
        EXPECT_EQ(info.cardinality, PClassInfo::kManyInstances);
        EXPECT_STREQ(info.category, expected.category);
        EXPECT_STREQ(info.name, expected.name);
        EXPECT_EQ(info.classFlags, expected.flags);
        EXPECT_STREQ(info.subCategories, expected.subCategories);
        EXPECT_STREQ(info.vendor, "");
        EXPECT_STREQ(info.version, "1.0.0.0");
        EXPECT_STREQ(info.sdkVersion, "VST 3.8.0");

        PClassInfoW wide;
        ASSERT_EQ(factory3->getClassInfoUnicode(index, &wide), kResultOk);
        EXPECT_EQ(narrow(wide.name), expected.name);
        EXPECT_EQ(narrow(wide.version), "1.0.0.0");
        EXPECT_EQ(narrow(wide.sdkVersion), "VST 3.8.0");
        // The Unicode info must carry exactly the same raw id bytes as the ANSI info.
        EXPECT_EQ(std::memcmp(wide.cid, info.cid, sizeof(TUID)), 0);

        PClassInfo plain;
        ASSERT_EQ(factory->getClassInfo(index, &plain), kResultOk);
        EXPECT_STREQ(plain.name, expected.name);
    }
#if defined(_WIN32)
    // The byte layout hosts on Windows store.
    PClassInfo first;
    factory->getClassInfo(0, &first);
    const unsigned char bytes[16] = {0x79, 0x47, 0x7D, 0xE1, 0x0E, 0x55, 0x5B, 0x4A,
                                     0x9B, 0x35, 0xDC, 0x45, 0xD3, 0x20, 0x59, 0x5F};
    // Raw bytes are compared rather than FUIDs, so the memory order of cid itself is tested.
    EXPECT_EQ(std::memcmp(first.cid, bytes, 16), 0);
#endif
}

TEST_F(ModuleTest, RefusesWhatItDoesNotHave) {
    PClassInfo info;
    // Both an index past the last class and a negative index are refused.
    EXPECT_NE(factory->getClassInfo(2, &info), kResultOk);
    EXPECT_NE(factory->getClassInfo(-1, &info), kResultOk);
    // The out pointer starts non-null so the test can see createInstance clear it on failure.
    void* object = reinterpret_cast<void*>(1);
    const FUID unknown(1, 2, 3, 4);
    EXPECT_NE(factory->createInstance(unknown, IComponent::iid, &object), kResultOk);
    EXPECT_EQ(object, nullptr);
    object = reinterpret_cast<void*>(1);
    // A known class asked for an interface it lacks answers kNoInterface and still clears the out
    // pointer.
    EXPECT_EQ(factory->createInstance(controllerId, IComponent::iid, &object), kNoInterface);
    EXPECT_EQ(object, nullptr);
    // A null class id is refused as well.
    EXPECT_NE(factory->createInstance(nullptr, IComponent::iid, &object), kResultOk);
}

TEST_F(ModuleTest, ParameterListPassesWhatHostsCheck) {
    IPtr<IComponent> processor;
    IPtr<IEditController> controller;
    createPair(processor, controller);

    TUID named{};
    processor->getControllerClassId(named);
    EXPECT_TRUE(FUID::fromTUID(named).isValid());

    ASSERT_EQ(controller->getParameterCount(), 4);
    std::set<ParamID> ids;
    int bypassCount = 0;
    for (int32 index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        ParameterInfo info{};
        ASSERT_EQ(controller->getParameterInfo(index, info), kResultOk);
        // insert().second is false for a repeated id, so every parameter id must be unique.
        EXPECT_TRUE(ids.insert(info.id).second);
        EXPECT_NE(narrow(info.title), "");
        EXPECT_GE(info.defaultNormalizedValue, 0.0);
        EXPECT_LE(info.defaultNormalizedValue, 1.0);
        EXPECT_EQ(info.unitId, 0);
        // Exactly one parameter may carry the bypass flag, and its flags must be automatable and
        // bypass with nothing else.
        if (info.flags & ParameterInfo::kIsBypass) {
            ++bypassCount;
            EXPECT_EQ(info.flags, ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass);
        }
    }
    EXPECT_EQ(bypassCount, 1);

    EXPECT_EQ(textOf(*controller, 1, 0.75), "5.0");
    EXPECT_EQ(textOf(*controller, 0, 1.0), "on");
    EXPECT_EQ(textOf(*controller, 3, 0.0), "-1.00");
    EXPECT_EQ(textOf(*controller, 2, 0.25), "-0.5");
    // Both halves are terminated while the IPtrs still hold them.
    processor->terminate();
    controller->terminate();
}

TEST_F(ModuleTest, ControllerFollowsTheProcessorsState) {
    IPtr<IComponent> processor;
    IPtr<IEditController> controller;
    createPair(processor, controller);

    MemoryStream state;
    ASSERT_EQ(processor->getState(&state), kResultOk);
    EXPECT_EQ(state.getSize(), 36);
    // Writing the state leaves the stream positioned at its end, so it is rewound before the
    // controller reads it.
    state.seek(0, IBStream::kIBSeekSet, nullptr);
    ASSERT_EQ(controller->setComponentState(&state), kResultOk);
    // Indexed by parameter id: after reading the processor's state, the controller must hold these
    // normalised values.
    const double defaults[] = {0.0, 0.5, 0.5, 1.0};
    for (ParamID id = 0; id < 4; ++id) {
        EXPECT_NEAR(controller->getParamNormalized(id), defaults[id], 1e-9) << id;
    }
    processor->terminate();
    controller->terminate();
}

TEST_F(ModuleTest, BypassSurvivesSaveAndRestore) {
    MemoryStream processorState;
    MemoryStream controllerState;
    {
        IPtr<IComponent> processor;
        IPtr<IEditController> controller;
        createPair(processor, controller);
        FUnknownPtr<IAudioProcessor> audio(processor);
        ASSERT_TRUE(audio);
        // Realtime processing of 32-bit float samples in 64-sample blocks at 48000 Hz.
        ProcessSetup setup{kRealtime, kSample32, 64, 48000.0};
        ASSERT_EQ(audio->setupProcessing(setup), kResultOk);
        ASSERT_EQ(processor->setActive(true), kResultOk);
        ASSERT_EQ(audio->setProcessing(true), kResultOk);
        FakeChanges changes;
        // Parameter 0, which the expected bytes below treat as bypass, is switched on through an
        // input parameter change in a single process call.
        changes.set(0, 1.0);
        StereoBlock<float> block(64);
        ProcessData data = block.data(&changes);
        ASSERT_EQ(audio->process(data), kResultOk);
        audio->setProcessing(false);
        processor->setActive(false);
        // The controller's own value is set to match, since the processor does not report its
        // changes back to it here.
        ASSERT_EQ(controller->setParamNormalized(0, 1.0), kResultOk);

        ASSERT_EQ(processor->getState(&processorState), kResultOk);
        ASSERT_EQ(controller->getState(&controllerState), kResultOk);
        processor->terminate();
        controller->terminate();
    }

    IPtr<IComponent> processor;
    IPtr<IEditController> controller;
    createPair(processor, controller);
    // The same processor state feeds both setState and setComponentState, so it is rewound before
    // each read.
    processorState.seek(0, IBStream::kIBSeekSet, nullptr);
    ASSERT_EQ(processor->setState(&processorState), kResultOk);
    processorState.seek(0, IBStream::kIBSeekSet, nullptr);
    ASSERT_EQ(controller->setComponentState(&processorState), kResultOk);
    controllerState.seek(0, IBStream::kIBSeekSet, nullptr);
    controller->setState(&controllerState); // empty: no editor size was saved
    EXPECT_EQ(controller->getParamNormalized(0), 1.0);

    MemoryStream saved;
    processor->getState(&saved);
    ASSERT_EQ(saved.getSize(), 36);
    const unsigned char bypassPair[8] = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    // Bytes 4 to 11 of the resaved state must equal bypassPair, showing that the restored bypass
    // is written out again.
    EXPECT_EQ(std::memcmp(saved.getData() + 4, bypassPair, 8), 0);
    processor->terminate();
    controller->terminate();
}

TEST_F(ModuleTest, EntryAndExitAreCounted) {
    // The fixture has entered once.
    EXPECT_TRUE(module.enter());
    EXPECT_TRUE(module.exit());
    EXPECT_TRUE(module.exit());
    EXPECT_FALSE(module.exit()); // more exits than entries
    // Entering again leaves one entry outstanding, so the exit in TearDown still balances.
    EXPECT_TRUE(module.enter()); // and the module initialises again
}

TEST_F(ModuleTest, FactoryIsRebuiltAfterItsLastRelease) {
    // Releasing the only reference; the next factory() call must return a working factory with
    // both classes.
    factory = nullptr;
    factory = owned(module.factory());
    ASSERT_TRUE(factory);
    EXPECT_EQ(factory->countClasses(), 2);
}

} // namespace
} // namespace tovrin::testing
