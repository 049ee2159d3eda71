/*
 * Writes and reads the controller–processor messages through a VST3 message's attribute list.
 * Writers name the message, then set attributes, and report false on the first refused call.
 * Readers match the message ID by string comparison, then fetch every attribute and reject
 * out-of-range values. A reader therefore returns a value only from a complete message.
 */
#include "processor/message_protocol.h"

#include <cstring>
#include <limits>

namespace tovrin::messages {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Names `message` `name` and returns its attributes to write; null when either is missing.
IAttributeList* startMessage(IMessage* message, FIDString name) {
    IAttributeList* attributes = message ? message->getAttributes() : nullptr;
    if (attributes) {
        // The ID is set only after the attribute list is known, so a message without attributes
        // stays unnamed.
        message->setMessageID(name);
    }
    return attributes;
}

} // namespace

bool write_host_value(IMessage* message, const HostValue& value) {
    IAttributeList* attributes = startMessage(message, host_value_message);
    // The && chain stops at the first refused set, so a false result may leave the name and part
    // of the attributes written.
    return attributes &&
           attributes->setInt(parameter_attribute, static_cast<int64>(value.id)) == kResultOk &&
           attributes->setFloat(value_attribute, value.value) == kResultOk;
}

namespace {

// The attributes of `message` when it is a message named `name`, else null.
IAttributeList* attributesOf(IMessage* message, FIDString name) {
    if (!message) {
        return nullptr;
    }
    const FIDString id = message->getMessageID();
    if (!id || std::strcmp(id, name) != 0) {
        return nullptr;
    }
    return message->getAttributes();
}

} // namespace

std::optional<HostValue> read_host_value(IMessage* message) {
    IAttributeList* attributes = attributesOf(message, host_value_message);
    if (!attributes) {
        return std::nullopt;
    }
    int64 parameter = -1;
    double value = 0.0;
    if (attributes->getInt(parameter_attribute, parameter) != kResultOk ||
        attributes->getFloat(value_attribute, value) != kResultOk || parameter < 0 ||
        parameter > static_cast<int64>(std::numeric_limits<ParamID>::max())) {
        return std::nullopt;
    }
    return HostValue{static_cast<ParamID>(parameter), value};
}

bool write_sample_rate(IMessage* message, double rate) {
    IAttributeList* attributes = startMessage(message, sample_rate_message);
    return attributes && attributes->setFloat(rate_attribute, rate) == kResultOk;
}

std::optional<double> read_sample_rate(IMessage* message) {
    IAttributeList* attributes = attributesOf(message, sample_rate_message);
    double rate = 0.0;
    if (!attributes || attributes->getFloat(rate_attribute, rate) != kResultOk ||
        !(rate > 1.0) || !(rate <= highest_sample_rate)) {
        return std::nullopt;
    }
    return rate;
}

} // namespace tovrin::messages
