/*
 * Provides fixed-capacity parameter change containers in the shape the VST 3 processing interfaces
 * expect. Storage is reserved up front, so adding points within capacity never reallocates.
 * ParameterChanges owns a pool of queues in which only the first used_ are live; addParameterData
 * returns the live queue for an ID or claims the next free one, which reset rebinds and empties.
 * add combines both steps and reports whether the point fit.
 */
#include "hosting/parameter_changes.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace tovrin_host {

// A capacity of zero or less becomes 1.
ParamValueQueue::ParamValueQueue(int capacity) : capacity_(capacity > 0 ? capacity : 1) {
    points_.reserve(capacity_);
}

// Keeps the reserved storage, so reusing a queue for another ID does not allocate.
void ParamValueQueue::reset(ParamID id) {
    id_ = id;
    points_.clear();
}

int32 PLUGIN_API ParamValueQueue::getPointCount() {
    return static_cast<int32>(points_.size());
}

tresult PLUGIN_API ParamValueQueue::getPoint(int32 index, int32& sampleOffset, ParamValue& value) {
    if (index < 0 || index >= getPointCount())
        return kResultFalse;
    sampleOffset = points_[index].offset;
    value = points_[index].value;
    return kResultOk;
}

tresult PLUGIN_API ParamValueQueue::addPoint(int32 sampleOffset, ParamValue value, int32& index) {
    // A full queue refuses the point; points are kept in call order, not sorted by offset.
    if (points_.size() >= capacity_)
        return kResultFalse;
    index = static_cast<int32>(points_.size());
    points_.push_back({sampleOffset, value});
    return kResultOk;
}

tresult PLUGIN_API ParamValueQueue::queryInterface(const TUID iid, void** obj) {
    QUERY_INTERFACE(iid, obj, FUnknown::iid, IParamValueQueue)
    QUERY_INTERFACE(iid, obj, IParamValueQueue::iid, IParamValueQueue)
    *obj = nullptr;
    return kNoInterface;
}

ParameterChanges::ParameterChanges(int max_queues, int max_points_per_queue) {
    // Built in place: a copied queue would lose its reserved storage.
    const int count = max_queues > 0 ? max_queues : 1;
    queues_.reserve(count);
    for (int i = 0; i < count; ++i)
        queues_.emplace_back(max_points_per_queue);
}

bool ParameterChanges::add(ParamID id, int32 sample_offset, ParamValue value) {
    int32 index = 0;
    IParamValueQueue* queue = addParameterData(id, index);
    // False when every queue holds another ID or this ID's queue is full.
    return queue && queue->addPoint(sample_offset, value, index) == kResultOk;
}

int32 PLUGIN_API ParameterChanges::getParameterCount() {
    return used_;
}

IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData(int32 index) {
    return index >= 0 && index < used_ ? &queues_[index] : nullptr;
}

IParamValueQueue* PLUGIN_API ParameterChanges::addParameterData(const ParamID& id, int32& index) {
    // Linear search over the live queues, so each ID gets at most one queue.
    for (int i = 0; i < used_; ++i) {
        if (queues_[i].getParameterId() == id) {
            index = i;
            return &queues_[i];
        }
    }
    // Null once all queues are claimed.
    if (used_ >= static_cast<int>(queues_.size()))
        return nullptr;
    index = used_;
    queues_[used_].reset(id);
    return &queues_[used_++];
}

tresult PLUGIN_API ParameterChanges::queryInterface(const TUID iid, void** obj) {
    QUERY_INTERFACE(iid, obj, FUnknown::iid, IParameterChanges)
    QUERY_INTERFACE(iid, obj, IParameterChanges::iid, IParameterChanges)
    *obj = nullptr;
    return kNoInterface;
}

} // namespace tovrin_host
