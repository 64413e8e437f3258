#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCGeometry.h"

namespace engine {
class CCLabelTTF;
namespace extension {
class CCBAnimationManager;
}
}  // namespace engine

// One hit of another player floating over a raid's boss
// ("ccbfiles/obj_hulao_damage.ccbi"): the attacker's name over the damage in
// red digits of "number.plist" ("-" then the digits, centred on x = 0). The
// node removes itself when its layout's timeline ends.
class QD_NodeHulaoDamage : public engine::CCNode,
                           public engine::extension::CCBMemberVariableAssigner,
                           public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_hulao_damage.ccbi";

    /// An autoreleased node, or null when its layout cannot be read.
    static QD_NodeHulaoDamage* create(unsigned long long damage, const char* name);
    /// The node draws nothing itself and keeps CCNode's visit: the sprites of
    /// its name and digits merge with those of the hits beside it.
    QD_NodeHulaoDamage() { m_pQueuedQuadType = &typeid(QD_NodeHulaoDamage); }
    ~QD_NodeHulaoDamage() override;

    using engine::CCNode::init;
    bool init(unsigned long long damage, const char* name);
    void onExit() override;
    /// The timeline ended: the node leaves its parent.
    void whenShowOver();

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override
    {
        return nullptr;
    }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    engine::CCLabelTTF* getNameLabel() const { return m_pAttackName; }
    /// The plate the name and digits stand on, in the node's own space
    /// (the layout's pieces together): what a hit beside it must keep clear of.
    engine::CCRect plateBox() const { return m_plate; }
    /// The digit sprites' holder.
    engine::CCNode* getNumber() const { return m_pNumber; }

private:
    engine::CCLabelTTF* m_pAttackName = nullptr;
    engine::CCNode* m_pNumber = nullptr;
    engine::extension::CCBAnimationManager* m_pTimelines = nullptr;
    engine::CCRect m_plate;
};
