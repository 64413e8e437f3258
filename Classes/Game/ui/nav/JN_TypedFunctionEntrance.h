#pragma once

#include "ui/nav/JN_FunctionEntranceWnd.h"

// The entrance of the feature whose interface class is `Interface`: it accepts
// only that interface as its data source.
template <typename Interface>
class JN_TypedFunctionEntrance : public JN_FunctionEntranceWnd {
public:
    /// The entrance of `function` (set before init, so init shows the right
    /// look); null when the source is not an `Interface` or the layout fails.
    static JN_TypedFunctionEntrance* create(Interface* function)
    {
        auto* entrance = new JN_TypedFunctionEntrance();
        if (!entrance->setDataSource(function) || !entrance->init()) {
            entrance->release();
            return nullptr;
        }
        entrance->autorelease();
        return entrance;
    }

    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override
    {
        if (!dynamic_cast<Interface*>(source)) return false;
        m_pDataSource = source;
        holdDataSource(source);
        return true;
    }
};
