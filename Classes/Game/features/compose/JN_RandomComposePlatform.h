#pragma once

#include "features/compose/JN_LayerComposePlatform.h"

// The random compose table embedded in the compose window: its own root
// layout ("ccbfiles/gui_main_composerandom.ccbi"), no touch shield, no close
// action, and a switch of the kind of material.
class JN_RandomComposePlatform : public JN_LayerComposePlatform {
public:
    static constexpr const char* kRandomRoot = "ccbfiles/gui_main_composerandom.ccbi";

    using JN_LayerComposePlatform::init;
    bool init(uint16_t composeId, int kind) override;
    /// Closes with the compose window.
    void onCloseClicked(engine::CCObject*) override {}
    /// The table's kind becomes `kind`; every material slot is emptied.
    virtual void setType(int kind);
};
