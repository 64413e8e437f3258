#pragma once

#include "actions/CCActionInstant.h"

namespace engine {

/// Calls a member function of a target object on the step it runs; usually
/// the last member of a sequence. The action retains the selector target, so
/// an object that schedules a delayed call on itself lives until the call has
/// run or the action has been removed.
class CCCallFunc : public CCActionInstant {
public:
    CCCallFunc() = default;
    /// Releases the selector target.
    ~CCCallFunc() override;

    /// Autoreleased; calls (target->*selector)(). A null selector makes the
    /// action do nothing; a set selector needs a target.
    static CCCallFunc* create(CCObject* target, CallFuncSelector selector);

    /// Retains the new selector target, then releases the old one. True.
    virtual bool initWithTarget(CCObject* target);
    /// Calls the callback, if one is set, on the selector target.
    virtual void execute();

    /// execute(), whatever the time.
    void update(float time) override;
    /// Same selector target (retained again) and callback.
    CCObject* copyWithZone(CCZone* zone) override;

    CCObject* getTargetCallback() const { return m_pSelectorTarget; }
    void setTargetCallback(CCObject* target) { initWithTarget(target); }
    /// Always 0: there is no script binding.
    int getScriptHandler() const { return m_nScriptHandler; }

protected:
    CCObject* m_pSelectorTarget = nullptr;  // retained
    int m_nScriptHandler = 0;

private:
    CallFuncSelector m_pCallFunc = nullptr;
};

}  // namespace engine
