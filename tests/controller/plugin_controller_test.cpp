/*
 * Tests the controller's VST3 surface against its four parameters. It covers the parameter list
 * and defaults, text rendering and parsing in both directions, and clamping. It also checks how
 * the controller follows the processor's component state and saves the editor size as its own
 * state. The remaining tests cover editor creation, help pages sent to recordPage, how the
 * handler's reference count is held, and the interfaces the controller answers. The helpers turn
 * SDK UTF-16 buffers into narrow strings and build streams from raw bytes.
 */
#include "controller/maker.h"
#include "controller_fixture.h"
#include "pluginterfaces/base/ustring.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivstunits.h"
#include "processor/parameter_state.h"
#include "public.sdk/source/common/memorystream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace tovrin::testing {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using Bytes = std::vector<unsigned char>;

std::string narrow(const char16* text) {
    std::string out;
    // Keeps only the low byte of each code unit up to the terminator, which is enough for the
    // ASCII names and numbers compared here.
    for (; *text; ++text) {
        out += static_cast<char>(*text);
    }
    return out;
}

// Host text in the SDK's UTF-16 unit type (wchar_t on Windows).
std::basic_string<char16> hostText(std::u16string_view text) {
    // Copies unit by unit, so a char16_t literal works whichever type char16 is.
    return std::basic_string<char16>(text.begin(), text.end());
}

Bytes bytesOf(MemoryStream& stream) {
    // Copies the whole buffer, whatever the stream's current position.
    return Bytes(stream.getData(), stream.getData() + stream.getSize());
}

// A stream holding `bytes`, positioned at the start.
struct StreamOf : MemoryStream {
    explicit StreamOf(const Bytes& bytes) {
        int32 written = 0;
        write(const_cast<unsigned char*>(bytes.data()), static_cast<int32>(bytes.size()), &written);
        // Rewinds after writing, because a reader starts at the current position.
        seek(0, kIBSeekSet, nullptr);
    }
};

// A fresh controller (no component state from the host) already holds every parameter at its
// default, so a host that never passes the processor's state shows what the audio does.
TEST_F(ControllerTest, PublishesTheParameterListAndStartsAtTheDefaults) {
    struct Expected {
        const char* title;
        const char* shortTitle;
        const char* units;
        int32 stepCount;
        double defaultValue;
        int32 flags;
        const char* defaultText;
    };
    const Expected table[] = {
        {"Bypass", "Bypass", "", 1, 0.0, ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass,
         "off"},
        {"Offset", "Offset", "ms", 0, 0.5, ParameterInfo::kCanAutomate, "0.0"},
        {"Fine Offset", "Fine", "ms", 0, 0.5, ParameterInfo::kCanAutomate, "0.0"},
        {"Gain", "Gain", "", 0, 1.0, ParameterInfo::kCanAutomate, "1.00"},
    };
    // Exactly four parameters, each with an ID equal to its index.
    ASSERT_EQ(controller->getParameterCount(), 4);
    for (int32 index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        ParameterInfo info{};
        ASSERT_EQ(controller->getParameterInfo(index, info), kResultOk);
        EXPECT_EQ(info.id, static_cast<ParamID>(index));
        EXPECT_EQ(narrow(info.title), table[index].title);
        EXPECT_EQ(narrow(info.shortTitle), table[index].shortTitle);
        EXPECT_EQ(narrow(info.units), table[index].units);
        EXPECT_EQ(info.stepCount, table[index].stepCount);
        // Exact comparison, since every default is exactly 0.0, 0.5 or 1.0.
        EXPECT_EQ(info.defaultNormalizedValue, table[index].defaultValue);
        EXPECT_EQ(info.unitId, kRootUnitId);
        EXPECT_EQ(info.flags, table[index].flags);
        EXPECT_EQ(controller->getParamNormalized(info.id), table[index].defaultValue);
        String128 text{};
        ASSERT_EQ(controller->getParamStringByValue(info.id,
                                                    controller->getParamNormalized(info.id), text),
                  kResultOk);
        EXPECT_EQ(narrow(text), table[index].defaultText);
    }
    ParameterInfo info{};
    // Index 4 is past the end and -1 is before the start; both are refused.
    EXPECT_EQ(controller->getParameterInfo(4, info), kResultFalse);
    EXPECT_EQ(controller->getParameterInfo(-1, info), kResultFalse);
}

TEST_F(ControllerTest, RendersValuesAsText) {
    struct Case {
        ParamID id;
        double value;
        const char* text;
    };
    // These cases fit Offset mapping 0..1 to -10..10 ms (0.75 gives -10 + 20 × 0.75 = 5.0), Fine
    // to -1..1 ms, and Gain to -1..1. Bypass shows "off" at 0.5 and "on" at 1.0. The value 1.5 is
    // rendered by the same line without clamping: -10 + 20 × 1.5 = 20.0.
    for (const Case& c : {Case{1, 0.75, "5.0"}, Case{0, 0.5, "off"}, Case{0, 1.0, "on"},
                          Case{3, 0.0, "-1.00"}, Case{2, 0.25, "-0.5"}, Case{1, 1.5, "20.0"}}) {
        String128 text{};
        ASSERT_EQ(controller->getParamStringByValue(c.id, c.value, text), kResultOk) << c.text;
        EXPECT_EQ(narrow(text), c.text);
    }
    String128 text{};
    // An unknown ID and a null buffer are refused.
    EXPECT_EQ(controller->getParamStringByValue(7, 0.5, text), kResultFalse);
    EXPECT_EQ(controller->getParamStringByValue(1, 0.5, nullptr), kResultFalse);
}

TEST_F(ControllerTest, ReadsTypedText) {
    struct Case {
        ParamID id;
        std::u16string_view text;
        double value;
    };
    // "5" ms gives (5 + 10) / 20 = 0.75. "2" on Gain gives (2 + 1) / 2 = 1.5, clamped to 1.0. A
    // leading space and a trailing "ms" are accepted: (-3.5 + 10) / 20 = 0.325. "On" is read as 0
    // rather than refused.
    for (const Case& c : {Case{1, u"5", 0.75}, Case{3, u"2", 1.0}, Case{1, u" -3.5 ms", 0.325},
                          Case{0, u"on", 1.0}, Case{0, u"On", 0.0}}) {
        ParamValue value = -1;
        ASSERT_EQ(controller->getParamValueByString(c.id, hostText(c.text).data(), value),
                  kResultOk);
        EXPECT_DOUBLE_EQ(value, c.value);
    }
}

TEST_F(ControllerTest, FailedTextReadingWritesNoValue) {
    const char16_t loneSurrogate[] = {u'5', 0xD800, 0};
    struct Case {
        ParamID id;
        std::u16string_view text;
    };
    // Non-numeric text, empty text, a lone high surrogate and an unknown ID all fail, and the
    // output value keeps -1.
    for (const Case& c : {Case{1, u"abc"}, Case{3, u""}, Case{2, loneSurrogate}, Case{7, u"5"}}) {
        ParamValue value = -1;
        EXPECT_EQ(controller->getParamValueByString(c.id, hostText(c.text).data(), value),
                  kResultFalse);
        EXPECT_EQ(value, -1);
    }
    {
        ParamValue value = -1;
        EXPECT_EQ(controller->getParamValueByString(1, nullptr, value), kResultFalse);
        EXPECT_EQ(value, -1);
    }
}

TEST_F(ControllerTest, PlainValuesAreTheNormalizedValuesClamped) {
    // The plain value is the normalized value clamped to 0..1, even for the unknown ID 99.
    EXPECT_EQ(controller->normalizedParamToPlain(1, 1.7), 1.0);
    EXPECT_EQ(controller->normalizedParamToPlain(3, -0.2), 0.0);
    EXPECT_EQ(controller->normalizedParamToPlain(99, 0.3), 0.3);
    EXPECT_EQ(controller->plainParamToNormalized(2, 0.6), 0.6);
    EXPECT_EQ(controller->plainParamToNormalized(0, 2.0), 1.0);
}

TEST_F(ControllerTest, SetParamNormalizedClampsAndRefusesBadInput) {
    EXPECT_EQ(controller->setParamNormalized(2, 1.5), kResultOk);
    EXPECT_EQ(controller->getParamNormalized(2), 1.0);
    // An unknown ID is refused and reads as 0.0. NaN is refused and leaves the earlier 1.0.
    EXPECT_EQ(controller->setParamNormalized(4, 0.5), kResultFalse);
    EXPECT_EQ(controller->getParamNormalized(4), 0.0);
    EXPECT_EQ(controller->setParamNormalized(2, std::nan("")), kResultFalse);
    EXPECT_EQ(controller->getParamNormalized(2), 1.0);
}

TEST_F(ControllerTest, FollowsTheComponentState) {
    controller->setParamNormalized(3, 0.25);
    MemoryStream state;
    // Three values cover IDs 0 to 2 only, so ID 3 keeps the 0.25 set just before.
    write_parameter_state(&state, {1.0, 0.75, 0.25}); // names IDs 0 to 2 only
    state.seek(0, IBStream::kIBSeekSet, nullptr);
    ASSERT_EQ(controller->setComponentState(&state), kResultOk);
    EXPECT_EQ(controller->getParamNormalized(0), 1.0);
    EXPECT_NEAR(controller->getParamNormalized(1), 0.75, 1e-9);
    EXPECT_NEAR(controller->getParamNormalized(2), 0.25, 1e-9);
    EXPECT_EQ(controller->getParamNormalized(3), 0.25);

    StreamOf wrongVersion({3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    StreamOf shortHeader({2, 0});
    // A stream of another version and a truncated stream are refused, as is null, and the loaded
    // values stay.
    EXPECT_EQ(controller->setComponentState(&wrongVersion), kResultFalse);
    EXPECT_EQ(controller->setComponentState(&shortHeader), kResultFalse);
    EXPECT_EQ(controller->setComponentState(nullptr), kResultFalse);
    EXPECT_EQ(controller->getParamNormalized(0), 1.0);
}

TEST_F(ControllerTest, StoresTheEditorSizeInItsState) {
    MemoryStream fresh;
    ASSERT_EQ(controller->getState(&fresh), kResultOk);
    // With no size saved, the controller state is empty.
    EXPECT_EQ(fresh.getSize(), 0);

    controller->saveSize(328, 572);
    MemoryStream saved;
    ASSERT_EQ(controller->getState(&saved), kResultOk);
    // A version byte of 1, then width and height as little-endian 32-bit integers: 0x0148 = 328
    // and 0x023C = 572.
    const Bytes expected{0x01, 0x48, 0x01, 0x00, 0x00, 0x3C, 0x02, 0x00, 0x00};
    EXPECT_EQ(bytesOf(saved), expected);

    // A second controller reads these bytes back and writes the same nine bytes.
    auto* restored = new PluginController(recordPage);
    StreamOf stream(expected);
    EXPECT_EQ(restored->setState(&stream), kResultOk);
    MemoryStream again;
    restored->getState(&again);
    EXPECT_EQ(bytesOf(again), expected);
    restored->release();

    EXPECT_EQ(controller->getState(nullptr), kResultFalse);
    EXPECT_EQ(controller->setState(nullptr), kResultFalse);
}

TEST_F(ControllerTest, ControllerStateOfAnotherShapeKeepsTheSavedSize) {
    controller->saveSize(300, 500);
    struct Case {
        Bytes bytes;
        tresult result;
    };
    // The empty state and a version-2 state are accepted but keep the saved size; truncated states
    // are refused. In every case the output stays 0x012C = 300 by 0x01F4 = 500.
    const Case cases[] = {
        {{}, kResultOk},                                                     // the empty state
        {{0x01}, kResultFalse},                                              // ends early
        {{0x01, 0x48, 0x01, 0x00, 0x00, 0x3C, 0x02}, kResultFalse},          // ends early
        {{0x02, 0x48, 0x01, 0x00, 0x00, 0x3C, 0x02, 0x00, 0x00}, kResultOk}, // other version
    };
    for (const Case& c : cases) {
        StreamOf stream(c.bytes);
        EXPECT_EQ(controller->setState(&stream), c.result);
        MemoryStream out;
        controller->getState(&out);
        EXPECT_EQ(bytesOf(out), (Bytes{0x01, 0x2C, 0x01, 0x00, 0x00, 0xF4, 0x01, 0x00, 0x00}));
    }

    // A size that is no size is stored as read, and then not written.
    StreamOf negative({0x01, 0xFB, 0xFF, 0xFF, 0xFF, 100, 0, 0, 0});
    // The width 0xFFFFFFFB is -5 as a signed 32-bit integer; the height is 100.
    EXPECT_EQ(controller->setState(&negative), kResultOk);
    MemoryStream out;
    controller->getState(&out);
    EXPECT_EQ(out.getSize(), 0);
}

TEST_F(ControllerTest, CreatesTheEditorAtTheRememberedSizeOrTheDefault) {
    struct Case {
        int32 width, height;
        int32 expectedWidth, expectedHeight;
    };
    // Here the default is 164×286; the out-of-range 50×9000 becomes 82×4320.
    const Case cases[] = {
        {0, 0, 164, 286},     // nothing remembered
        {-5, 100, 164, 286},  // not a usable size
        {328, 572, 328, 572}, // remembered
        {50, 9000, 82, 4320}, // outside the editor's bounds: brought inside them
    };
    for (const Case& c : cases) {
        controller->saveSize(c.width, c.height);
        // Only the exact name "editor" creates a view; "Editor" and null give nullptr.
        IPlugView* view = controller->createView("editor");
        ASSERT_NE(view, nullptr);
        ViewRect size;
        EXPECT_EQ(view->getSize(&size), kResultTrue);
        EXPECT_EQ(size.getWidth(), c.expectedWidth) << c.width;
        EXPECT_EQ(size.getHeight(), c.expectedHeight) << c.height;
        view->release();
    }
    EXPECT_EQ(controller->createView("Editor"), nullptr);
    EXPECT_EQ(controller->createView(nullptr), nullptr);
}

TEST_F(ControllerTest, HelpAndAboutOpenTheMakersPage) {
    // An argument of true only checks and opens nothing; false sends the maker's page to
    // recordPage once per call.
    EXPECT_EQ(controller->openHelp(true), kResultOk);
    EXPECT_EQ(controller->openAboutBox(true), kResultOk);
    EXPECT_TRUE(openedPages().empty());
    EXPECT_EQ(controller->openHelp(false), kResultOk);
    EXPECT_EQ(controller->openAboutBox(false), kResultOk);
    EXPECT_EQ(openedPages(), (std::vector<std::string>{maker_url, maker_url}));
    EXPECT_EQ(controller->setKnobMode(kLinearMode), kResultOk);
}

TEST_F(ControllerTest, HoldsTheHandlerOnce) {
    // The handler starts with one reference, its own.
    ASSERT_EQ(controller->setComponentHandler(&handler), kResultOk);
    const uint32 held = handler.references;
    EXPECT_EQ(held, 4u); // for the controller, the control listener and the second interface
    // Setting the same handler again takes no extra reference, and clearing it drops back to 1.
    EXPECT_EQ(controller->setComponentHandler(&handler), kResultOk);
    EXPECT_EQ(handler.references, held);
    EXPECT_EQ(controller->getComponentHandler(), &handler);
    EXPECT_EQ(controller->setComponentHandler(nullptr), kResultOk);
    EXPECT_EQ(handler.references, 1u);
    EXPECT_EQ(controller->getComponentHandler(), nullptr);
}

TEST_F(ControllerTest, AnswersItsInterfacesAndClassNames) {
    for (const FUID* iid : {&IEditController::iid, &IEditController2::iid, &IPluginBase::iid,
                            &IConnectionPoint::iid, &FUnknown::iid}) {
        FUnknown* answer = nullptr;
        ASSERT_EQ(controller->queryInterface(iid->toTUID(), reinterpret_cast<void**>(&answer)),
                  kResultOk);
        // Each successful query adds a reference, so each answer is released.
        answer->release();
    }
    void* none = nullptr;
    EXPECT_EQ(controller->queryInterface(IComponent::iid, &none), kNoInterface);
    EXPECT_TRUE(controller->isA("PluginController"));
    EXPECT_TRUE(controller->isTypeOf("ComponentBase"));
    EXPECT_TRUE(controller->isTypeOf("FObject"));

    FUnknown* context = static_cast<IComponentHandler*>(&handler);
    EXPECT_EQ(controller->initialize(context), kResultOk);
    // A second initialize is refused.
    EXPECT_EQ(controller->initialize(context), kResultFalse);
    EXPECT_EQ(controller->terminate(), kResultOk);
}

} // namespace
} // namespace tovrin::testing
