#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"
#include "features/tasks/detail/AchievementFace.h"

namespace engine {
class CCLabelTTF;
class CCMenuItemImage;
class CCParticleSystem;
class CCSprite;
namespace extension {
class CCBAnimationManager;
}
}  // namespace engine
class JN_TaskServerData;

// One achievement row ("ccbfiles/obj_achievement_unit.ccbi"): title,
// description, progress, task picture, first reward and the hand-in button,
// with sparkles while it can be handed in. The row keeps the task id and
// looks its record up in the task interface whenever it draws or is tapped,
// so a record the server has removed meanwhile is never touched: the row
// then keeps what it showed and its button does nothing.
class JN_LayerAchievementItem : public QD_LayerWindow,
                                public engine::extension::CCBMemberVariableAssigner,
                                public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_achievement_unit.ccbi";
    static constexpr int kParticleCount = 4;

    /// Null for a null record or a missing layout.
    static JN_LayerAchievementItem* create(JN_TaskServerData* record);
    ~JN_LayerAchievementItem() override;
    using QD_LayerWindow::init;
    virtual bool init(JN_TaskServerData* record);

    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    /// Hands the achievement in (20105 {2, id}) under a 15 s waiting indicator.
    void onStatusClicked(engine::CCObject* sender);

    unsigned int getTaskId() const { return m_nTaskId; }
    engine::CCNode* getSizeNode() const { return size; }
    engine::CCLabelTTF* getTitleLabel() const { return m_face.ttf_task_title; }
    engine::CCLabelTTF* getDescriptionLabel() const { return m_face.ttf_task_description; }
    engine::CCLabelTTF* getProgressLabel() const { return m_face.schedule; }
    engine::CCLabelTTF* getRewardLabel() const { return m_face.node_reaward_start; }
    engine::CCMenuItemImage* getStatusButton() const { return btnStatus; }
    engine::CCNode* getComplateNode() const { return node_complate; }
    engine::CCNode* getCommitNode() const { return node_Commit; }
    engine::CCNode* getEffectNode() const { return node_eff; }
    engine::CCParticleSystem* getParticles(int i) const { return i >= 0 && i < kParticleCount ? m_particles[i] : nullptr; }

private:
    /// The row's record in the achievement list, or null when it is gone.
    JN_TaskServerData* record() const;

    engine::CCNode* size = nullptr;
    AchievementFace m_face;  // members retained
    engine::CCMenuItemImage* btnStatus = nullptr;
    engine::CCNode* node_complate = nullptr;
    engine::CCNode* node_Commit = nullptr;
    unsigned int m_nTaskId = 0;
    engine::CCNode* node_eff = nullptr;
    engine::CCParticleSystem* m_particles[kParticleCount] = {};
    engine::extension::CCBAnimationManager* m_pAnimationManager = nullptr;  // retained
};
