#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "ui/frame/QD_LayerWindow.h"

// One row of the suit block's parts ("ccbfiles/obj_item_suit7.ccbi"): three
// holders of part cells.
class JN_NodeSuitContainer : public QD_LayerWindow, public engine::extension::CCBMemberVariableAssigner {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_item_suit7.ccbi";
    static constexpr int kHolders = 3;

    /// Null when it cannot be built.
    static JN_NodeSuitContainer* create();
    ~JN_NodeSuitContainer() override;

    bool init() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    /// Puts `cell` alone into holder 0, 1 or 2; false for a null cell or
    /// another index.
    bool pushSuitItem(engine::CCNode* cell, uint16_t index);
    /// The row's size (its "m_pNodeSize").
    engine::CCSize getNodeSize() const;
    engine::CCNode* getHolder(int i) const { return m_pHolders[i]; }

private:
    engine::CCNode* m_pNodeSize = nullptr;           // retained
    engine::CCNode* m_pHolders[kHolders] = {};       // retained
};
