#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
namespace extension {
class CCBAnimationManager;
}
}  // namespace engine
struct p_reward;
struct sc_fight;

// The result of an endless-dungeon fight (kind 6, "ccbfiles/gui_result_huarong.ccbi"):
// won or lost, the courage the stage paid and up to five rewards. Its button
// returns to the dungeon node by popping the battle scene, once.
class QD_LayerResultHuaRong : public QD_LayerWindow,
                              public engine::extension::CCBMemberVariableAssigner,
                              public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_result_huarong.ccbi";
    static constexpr int kSlots = 5;
    static constexpr unsigned kFightKind = 6;

    /// An autoreleased layer, or null when its layout cannot be read.
    static QD_LayerResultHuaRong* create(sc_fight* fight, p_reward* reward);
    /// Registers this layer as the result layer of fight kind 6.
    static void registerKind();
    ~QD_LayerResultHuaRong() override;

    using QD_LayerWindow::init;
    bool init(sc_fight* fight, p_reward* reward);
    /// Back to the dungeon node (once).
    void onCallGerClick(engine::CCObject* sender);

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    bool isWon() const { return m_bWon; }
    bool isLeaving() const { return m_bLeaving; }
    engine::CCLabelTTF* moraleLabel() const { return m_pMorale; }
    engine::CCNode* slot(int i) const { return m_items[i]; }
    engine::CCLabelTTF* slotName(int i) const { return m_names[i]; }
    engine::extension::CCBAnimationManager* timelines() const { return m_pTimelines; }

private:
    engine::extension::CCBAnimationManager* m_pTimelines = nullptr;  // retained
    engine::CCLabelTTF* m_pMorale = nullptr;
    engine::CCNode* m_items[kSlots] = {};
    engine::CCLabelTTF* m_names[kSlots] = {};
    bool m_bWon = false;
    bool m_bLeaving = false;
};
