#pragma once

#include <map>

#include "cocoa/CCObject.h"

namespace NSGameFunction {
class CCFunctionInterface;
}

// The feature interfaces by function type, ascending; each held with one
// reference, released when its entry is replaced or the operator goes.
class JN_FunctionOperator : public engine::CCObject {
public:
    ~JN_FunctionOperator() override;
    virtual bool init() = 0;

    /// True (and *out set) when a non-null interface is stored under `type`;
    /// a lookup never adds an entry.
    bool queryFunctionByType(int type, NSGameFunction::CCFunctionInterface** out) const;
    /// The interface under `type` when it is a T, else null.
    template <typename T>
    T* queryFunctionByType(int type) const
    {
        NSGameFunction::CCFunctionInterface* function = nullptr;
        return queryFunctionByType(type, &function) ? dynamic_cast<T*>(function) : nullptr;
    }
    /// Releases and removes the interface under `type`, if any.
    void safeRelease(int type);
    /// Stores `function` under `type` (retained), releasing what stood there.
    void store(int type, NSGameFunction::CCFunctionInterface* function);

protected:

    std::map<int, NSGameFunction::CCFunctionInterface*> m_functions;
};
