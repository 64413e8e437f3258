#pragma once

#include "actions/CCCallFunc.h"

namespace engine {

/// Calls a member function of a target object with the node the action runs
/// on, e.g. to remove a node after its fade-out.
class CCCallFuncN : public CCCallFunc {
public:
    CCCallFuncN() = default;

    /// Autoreleased; calls (target->*selector)(node the action runs on).
    static CCCallFuncN* create(CCObject* target, CallFuncNSelector selector);
    /// Stores (and retains) the target and the callback. True.
    virtual bool initWithTarget(CCObject* target, CallFuncNSelector selector);
    using CCCallFunc::initWithTarget;

    void execute() override;
    CCObject* copyWithZone(CCZone* zone) override;

private:
    CallFuncNSelector m_pCallFuncN = nullptr;
};

}  // namespace engine
