#pragma once

#include "features/activities/JN_CommandActivaty.h"

// The activities the server configures (function 504). The function itself
// has no entrance and no window: each activity gets a strip button and a
// page through the forms that take its id.
class JN_ConfigActivatyInterface : public JN_CommandActivaty {
public:
    static constexpr int kType = 504;

    int getFunctionType() override { return kType; }
    /// Null: the function has no entrance of its own.
    QD_LayerWindow* createEntryDialog() override { return nullptr; }
    /// Null: the function has no window of its own.
    QD_LayerWindow* createFunctionDialog() override { return nullptr; }
    /// The strip button of one activity; null when refused.
    virtual QD_LayerWindow* createEntryDialog(int activityId);
    /// QD_LayerEventDetail::create(activityId).
    virtual QD_LayerWindow* createFunctionDialog(int activityId);
};
