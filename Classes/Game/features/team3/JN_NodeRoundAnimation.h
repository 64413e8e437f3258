#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
namespace extension {
class CCBAnimationManager;
}
}  // namespace engine

// The round announcement before each fight of a 3v3 chain
// ("ccbfiles/obj_battle_3v3fight.ccbi"): the two fighters' head icons in
// "m_pNodeUp" and "m_pNodeDown" and the timeline "fight1" to "fight5" of the
// round; when the timeline ends the node removes itself.
class JN_NodeRoundAnimation : public QD_LayerWindow,
                              public engine::extension::CCBMemberVariableAssigner,
                              public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_battle_3v3fight.ccbi";

    /// Autoreleased node, or null when its layout fails.
    static JN_NodeRoundAnimation* create();
    ~JN_NodeRoundAnimation() override;
    bool init() override;
    /// Drops the timeline's call-back (it holds this node) while off the
    /// stage (a scene pushed over the battle); back on it, a round still
    /// playing has it again.
    void onEnter() override;
    void onExit() override;
    /// The same for a node dropped without having run.
    void cleanup() override;

    /// Each holder is emptied, then takes its node (either may be null).
    void setPlayer(engine::CCNode* up, engine::CCNode* down);
    /// Rounds 1 to 5 play "fight<round>"; any other round plays nothing. The
    /// float is not used.
    void runAnimationWithRound(int round, float unused);

    engine::CCNode* getUpNode() const { return m_pNodeUp; }
    engine::CCNode* getDownNode() const { return m_pNodeDown; }
    engine::extension::CCBAnimationManager* getAnimationManager() const { return m_pAnimationManager; }

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override { return nullptr; }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

private:
    void onTimelineEnded();

    engine::extension::CCBAnimationManager* m_pAnimationManager = nullptr;  // retained
    engine::CCNode* m_pNodeUp = nullptr;                                    // retained
    engine::CCNode* m_pNodeDown = nullptr;                                  // retained
    /// A round's timeline plays: its end removes the node.
    bool m_bPlaying = false;
};
