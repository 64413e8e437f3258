#pragma once

#include "features/campaign/JN_FunctionPveMain.h"

// The PVP command page: the PVE menu's window with the PVP list
// ("ccbfiles/obj_command_list_pvp.ccbi"); slot 1 holds the arena (204),
// slots 2 to 5 the entrances of the PVP hub's other modes (treasure
// robbing, the king and emperor tournaments, the championship).
class JN_FunctionPvpMain : public JN_FunctionPveMain {
public:
    static JN_FunctionPvpMain* create();

    bool init() override;
    void initFunctions() override;
};
