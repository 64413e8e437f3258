#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

// The eight treasure places of the rob tab ("ccbfiles/gui_treasure_unit.ccbi"),
// filled in ascending compose id. A table of more than eight treasures does
// not fit and the show is not built. Main thread only.
class QD_LayerComposeShow : public QD_LayerWindow,
                            public engine::extension::CCBMemberVariableAssigner,
                            public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_treasure_unit.ccbi";
    static constexpr int kPlaces = 8;

    /// Null when the layout cannot be read or nothing can be placed.
    static QD_LayerComposeShow* create();
    ~QD_LayerComposeShow() override;
    bool init() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override
    {
        return nullptr;
    }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    /// Puts a slot in each place; false when the table has more than eight
    /// entries or none.
    bool initCompose();
    /// The place of an index (0 to 7), or null.
    engine::CCNode* getPlace(int index) const;

private:
    engine::CCNode* m_pPlaces[kPlaces] = {};  // retained
    engine::CCNode* m_pNodeSize = nullptr;    // retained
};
