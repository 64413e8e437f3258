#pragma once

#include "ui/nav/JN_FunctionEntranceWnd.h"

class JN_HomeLandInterface;

// The Home Land's entrance button: the shared entrance (layout, level lock,
// tap handling) whose data source can only be the Home Land interface.
class JN_NodeHomeLandEntry : public JN_FunctionEntranceWnd {
public:
    /// The entrance of `function`, autoreleased; null when the source is not
    /// the Home Land interface or the layout fails.
    static JN_NodeHomeLandEntry* create(JN_HomeLandInterface* function);

    /// Keeps the source when it is a JN_HomeLandInterface (true), clears it otherwise (false).
    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
};
