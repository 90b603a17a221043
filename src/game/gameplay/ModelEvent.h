#pragma once
// ModelEvent: a notification a model object raises for whoever plays it (the flow controller,
// a test). Subscribers run at the point where the event fires, in subscription order.
//
// A copy starts with no subscribers: instantiating a template, or a pooled line made from one,
// must not call the template's listeners.

#include "game/data/records/Gen.h"

class ModelEvent : public Gen {
  public:
    ModelEvent() = default;
    ModelEvent(const ModelEvent&) : Gen() {}
    ModelEvent& operator=(const ModelEvent&) { return *this; }
};
