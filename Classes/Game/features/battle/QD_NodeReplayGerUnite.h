#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCSprite;
}  // namespace engine

// One fighter's tile in the replay result ("ccbfiles/obj_general_unit3.ccbi"):
// face, head frame, rank badge, name, and a dead mark. The general templates
// are not part of battle playback yet, so face, frame and name keep their
// laid-out look; the badge and the dead mark follow the fighter.
class QD_NodeReplayGerUnite : public QD_LayerWindow,
                              public engine::extension::CCBMemberVariableAssigner,
                              public engine::extension::CCBSelectorResolver {
public:
    /// Autoreleased tile; null when the layout cannot be read.
    static QD_NodeReplayGerUnite* create(uint16_t typeId, uint16_t rank, uint16_t level, bool dead);
    ~QD_NodeReplayGerUnite() override;

    using QD_LayerWindow::init;
    bool init(uint16_t typeId, uint16_t rank, uint16_t level, bool dead);
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override
    {
        return nullptr;
    }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override
    {
        return nullptr;
    }

    /// Badge number for a rank: 3 for 2-4, 2 for 5-9, 1 from 10; 0 (hidden) below 2.
    static int eliteBadge(int rank);

    engine::CCSprite* getEliteSprite() const { return sprite_elite; }
    engine::CCNode* getDeadMark() const { return m_pNodeIsDead; }
    engine::CCLabelTTF* getLevelLabel() const { return level; }
    engine::CCSprite* getFaceSprite() const { return sprite_face; }
    engine::CCSprite* getQualitySprite() const { return sprite_quality; }
    engine::CCLabelTTF* getNameLabel() const { return name; }

private:
    engine::CCSprite* sprite_face = nullptr;     // retained
    engine::CCSprite* sprite_quality = nullptr;  // retained
    engine::CCSprite* sprite_elite = nullptr;    // retained
    engine::CCLabelTTF* name = nullptr;          // retained
    engine::CCLabelTTF* level = nullptr;         // retained
    engine::CCNode* m_pNodeIsDead = nullptr;     // retained
};
