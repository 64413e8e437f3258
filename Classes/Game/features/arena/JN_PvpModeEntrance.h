#pragma once

#include "ui/frame/QD_LayerWindow.h"

// An entrance of the PVP command page to one mode of the PVP hub: a button
// with the mode's picture (frame "fn_pvp_<type>.png" of the function sheet)
// whose tap has the running main scene enter the hub on that mode (main
// status 3 with the mode as its sub status), which also closes the command
// page. The hub's types are QD_LayerPVP's (17 treasure robbing, 18 the king
// tournament, 19 the emperor tournament, 20 the championship).
// Main thread only.
class JN_PvpModeEntrance : public QD_LayerWindow {
public:
    static constexpr const char* kSheet = "images/function/function.plist";

    /// Null when the sheet has no picture for the type.
    static JN_PvpModeEntrance* create(int type);

    int getType() const { return m_nType; }
    /// The button's handler: enters the hub on the entrance's mode.
    void onEntranceClicked(engine::CCObject* sender);

private:
    bool initWithType(int type);

    int m_nType = 0;
};
