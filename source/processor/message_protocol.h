// The messages the controller and the processor exchange through IConnectionPoint: every
// message, its attributes and its thread rules are defined here and nowhere else.
//
// Threads:
// - Messages are created, sent and received on the host's main (user-interface) thread only.
//   The sender allocates the message through the host context (IHostApplication::createMessage)
//   and calls its peer's `notify`; hosts may deliver it at once or later, on that same thread.
// - Nothing of this runs on the audio thread: `process` neither sends nor reads messages. A
//   receiver that shares values with `process` takes the processor's one lock only to store
//   what it read, and allocates nothing while holding it.
// - When the host context cannot create a message (no context, no IHostApplication, or
//   createMessage fails) or no peer is connected, nothing is sent and nothing else changes:
//   each half then works as it does without messages.
//
// Messages:
// - `host_value_message` (controller → processor): a value the host set on the controller with
//   setParamNormalized, sent after the controller took it. Attributes: `parameter_attribute`
//   (integer, the parameter ID) and `value_attribute` (float, the normalized value, 0 … 1).
//   Precedence: the value only stands in the component state, for a save made before the host
//   delivers its queued changes to `process`. It never changes what the audio uses, and the
//   next `process` call (which carries every change the host queued before it) or `setState`
//   supersedes it: the processor's own value wins from then on.
// - `sample_rate_message` (processor → controller): the sample rate the processor is set up
//   for, for the editor's value readout. Attribute: `rate_attribute` (float, Hz, greater than 1
//   and at most the highest rate the processor accepts). Sent when the processor is connected
//   (once a rate is set up), from `setupProcessing` and from `setActive(true)`; never from the
//   audio thread. Neither half stores it in its state; a controller that never receives it
//   shows times without sample counts.
#pragma once

#include "pluginterfaces/vst/ivstmessage.h"
#include "pluginterfaces/vst/vsttypes.h"

#include <optional>

namespace tovrin::messages {

inline constexpr Steinberg::FIDString host_value_message = "Tovrin.HostValue";
inline constexpr Steinberg::Vst::IAttributeList::AttrID parameter_attribute = "ParamID";
inline constexpr Steinberg::Vst::IAttributeList::AttrID value_attribute = "Value";
inline constexpr Steinberg::FIDString sample_rate_message = "Tovrin.SampleRate";
inline constexpr Steinberg::Vst::IAttributeList::AttrID rate_attribute = "Rate";
// The highest sample rate a message may carry, in Hz: the processor's own limit.
inline constexpr double highest_sample_rate = 10'000'000.0;

struct HostValue {
    Steinberg::Vst::ParamID id;
    Steinberg::Vst::ParamValue value;
};

// Makes `message` (created by the host) a host value message. False when the message or its
// attribute list is missing or refuses an attribute.
bool write_host_value(Steinberg::Vst::IMessage* message, const HostValue& value);

// The host value `message` carries; nothing for a missing message, another message ID, or a
// missing or out-of-range attribute. The value is returned as sent (not-a-number included).
std::optional<HostValue> read_host_value(Steinberg::Vst::IMessage* message);

// Makes `message` (created by the host) a sample rate message. False when the message or its
// attribute list is missing or refuses the attribute.
bool write_sample_rate(Steinberg::Vst::IMessage* message, double rate);

// The rate `message` carries; nothing for a missing message, another message ID, or a missing
// rate or one outside (1, highest_sample_rate].
std::optional<double> read_sample_rate(Steinberg::Vst::IMessage* message);

} // namespace tovrin::messages
