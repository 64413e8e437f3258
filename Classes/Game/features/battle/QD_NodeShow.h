#pragma once

#include <string>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "base_nodes/CCNode.h"
#include "model/battle/FightRecords.h"

namespace engine {
class CCFiniteTimeAction;
class CCLabelTTF;
class CCProgressTimer;
class CCSprite;
class CCSpriteFrame;
namespace extension {
class CCBAnimationManager;
}
}  // namespace engine

class GerTemplete;
class QD_ActionManager;
class QD_SceneGame;

// One fighter on the battle field ("ccbfiles/anm_general.ccbi", 64 x 96):
// card, frames, name, an HP bar and an SP bar over the layout's "blood" and
// "sp" sprites, and the timelines it plays. It keeps its own copy of the
// fighter, whose HP and SP change during the fight, and hands every action
// row to its own action player. Main thread only.
class QD_NodeShow : public engine::CCNode,
                    public engine::extension::CCBSelectorResolver,
                    public engine::extension::CCBMemberVariableAssigner {
public:
    /// Autoreleased node for `fighter` on side 0 (first) or 1 (second);
    /// `scene` is kept when it is a battle layer. Null on failure.
    static QD_NodeShow* createQD_NodeShow(p_fighter* fighter, int side, engine::CCNode* scene);
    ~QD_NodeShow() override;

    using engine::CCNode::init;
    virtual bool init(p_fighter* fighter, int side, engine::CCNode* scene);
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override
    {
        return nullptr;
    }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override
    {
        return nullptr;
    }
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    /// The node's action player (CCNode's getActionManager is the engine's).
    virtual QD_ActionManager* getActionPlayer() const { return m_pActionManager; }
    /// Replaces the node's action player; takes over the caller's reference.
    virtual void setActionPlayer(QD_ActionManager* manager);
    /// The move step of the current action, or null.
    virtual engine::CCFiniteTimeAction* getStartAction();
    virtual engine::CCPoint getWorldPlace() const { return m_worldPlace; }
    virtual void setWorldPlace(engine::CCPoint place) { m_worldPlace = place; }
    void onExit() override;

    /// Makes `action` current and hands it to the action player.
    void startAction(p_action* action);
    /// Plays the named timeline (after the move of the current action, if any).
    void callAnimationByName(const char* name);
    /// HP plus delta, kept between 0 and max HP; the bar follows.
    void changeBoold(int delta);
    /// SP plus delta; the bar shows SP mod 100 (a non-zero multiple of 100 full).
    void changeSp(int delta);
    /// HP 0 and empty bar; details, SP bar and card hidden.
    void whenDead();
    void setDetailShow(bool show);
    bool isDetailShow() const { return m_bDetailShow; }
    /// Scale 1.2 for a boss.
    void setBoss(bool boss);
    bool getBoss() const { return m_bBoss; }
    /// Shows card, details and SP bar again (revival).
    void setShowCard();

    p_fighter* getFighter() { return &m_fighter; }
    const p_fighter* getFighter() const { return &m_fighter; }
    engine::CCNode* getDamageNode() const { return m_pDamage; }
    const char* getFilaeName() const { return m_cardFile.c_str(); }
    int getSide() const { return m_nSide; }
    QD_SceneGame* getScene() const { return m_pScene; }
    /// Where the node moves to, in its parent's space ((0, 0) when it stays).
    engine::CCPoint getMoveTarget() const { return m_moveTarget; }
    const std::string& getAnimationName() const { return m_animationName; }
    engine::CCProgressTimer* getHpBar() const { return m_pHpBar; }
    engine::CCProgressTimer* getSpBar() const { return m_pSpBar; }
    engine::CCNode* getMoreInfo() const { return m_pMoreInfo; }
    engine::CCNode* getNodeSP() const { return m_pNodeSP; }
    engine::CCNode* getCardVisible() const { return m_pCardVisible; }
    engine::CCSprite* getSpriteFace() const { return m_pSpriteFace; }
    engine::CCSprite* getCamp() const { return m_pCamp; }
    engine::CCSprite* getStarFrame() const { return m_pStarFrame; }
    engine::CCSprite* getRankFrame() const { return m_pRankFrame; }
    engine::CCLabelTTF* getGerNameLabel() const { return m_pGerName; }

    bool getTargetPtByIndexPos(int position, engine::CCPoint* out) const;
    bool getRowTargetPosByType(int target, engine::CCPoint* out) const;
    bool getAllTargetPosByType(int target, engine::CCPoint* out) const;
    bool getTargetMovePosByType(int moveType, engine::CCPoint* out) const;

private:
    QD_NodeShow() = default;
    void setSpriteFrame(engine::CCSpriteFrame* frame);
    /// Card file, camp icon, star and rank frames and name from the general's
    /// template; the card picture's frame (null when its image is missing).
    engine::CCSpriteFrame* showCard(const GerTemplete* templete);
    void onStartAction();
    void executeAction();
    void AnimationCompletedCallback();
    void tintSp();
    engine::CCProgressTimer* barOver(engine::CCSprite* sprite);

    QD_SceneGame* m_pScene = nullptr;  // not retained
    p_fighter m_fighter{};
    int m_nSide = 0;
    engine::CCSprite* m_pSpriteFace = nullptr;   // retained
    engine::CCSprite* m_pBlood = nullptr;        // retained
    engine::CCSprite* m_pCamp = nullptr;         // retained
    engine::CCNode* m_pDamage = nullptr;         // retained
    engine::CCLabelTTF* m_pGerName = nullptr;    // retained
    engine::CCSprite* m_pSp = nullptr;           // retained
    engine::CCNode* m_pMoreInfo = nullptr;       // retained
    engine::CCSprite* m_pStarFrame = nullptr;    // retained
    engine::CCSprite* m_pRankFrame = nullptr;    // retained
    engine::CCNode* m_pCardVisible = nullptr;    // retained
    engine::CCNode* m_pNodeSP = nullptr;         // retained
    engine::CCProgressTimer* m_pHpBar = nullptr;  // retained
    engine::CCProgressTimer* m_pSpBar = nullptr;  // retained
    engine::CCNode* m_pRoot = nullptr;            // child
    engine::extension::CCBAnimationManager* m_pAnimationManager = nullptr;  // retained
    std::string m_animationName = "idle";
    p_action* m_pCurrentAction = nullptr;
    engine::CCFiniteTimeAction* m_pMoveAction = nullptr;  // retained
    engine::CCPoint m_moveTarget;
    QD_ActionManager* m_pActionManager = nullptr;  // one reference; effects' callbacks may hold more
    engine::CCPoint m_worldPlace;
    std::string m_cardFile;
    bool m_bBoss = false;
    bool m_bDetailShow = false;
};
