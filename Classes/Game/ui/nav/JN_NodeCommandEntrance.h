#pragma once

#include "ui/nav/JN_FunctionEntranceWnd.h"

// An entrance in a command list (the PVE menu's and the PVP page's slots),
// from "ccbfiles/obj_function_entrance1.ccbi": greyed out below its
// function's unlock level; status, flag nodes hidden. The campaign and
// exploration entrances derive from it.
class JN_NodeCommandEntrance : public JN_FunctionEntranceWnd {
public:
    static constexpr const char* kCommandLayout = "ccbfiles/obj_function_entrance1.ccbi";

    /// The entrance of `function` (held while the entrance lives);
    /// null when the function is null or the layout cannot be read.
    static JN_NodeCommandEntrance* create(NSGameFunction::CCFunctionInterface* function);

    bool init() override;
    /// Any feature interface is accepted.
    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
};
