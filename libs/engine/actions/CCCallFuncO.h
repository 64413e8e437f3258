#pragma once

#include "actions/CCCallFunc.h"

namespace engine {

/// Calls a member function of a target object with a stored object.
class CCCallFuncO : public CCCallFunc {
public:
    CCCallFuncO() = default;
    /// Releases the stored object.
    ~CCCallFuncO() override;

    /// Autoreleased; calls (target->*selector)(object). The object (may be
    /// null) is retained while the action lives.
    static CCCallFuncO* create(CCObject* target, CallFuncOSelector selector, CCObject* object);
    /// Stores (and retains) the target, the callback and the object. True.
    virtual bool initWithTarget(CCObject* target, CallFuncOSelector selector, CCObject* object);
    using CCCallFunc::initWithTarget;

    void execute() override;
    CCObject* copyWithZone(CCZone* zone) override;

    CCObject* getObject() const { return m_pObject; }
    /// Retains the new object, then releases the old one.
    void setObject(CCObject* object);

private:
    CallFuncOSelector m_pCallFuncO = nullptr;
    CCObject* m_pObject = nullptr;  // retained
};

}  // namespace engine
