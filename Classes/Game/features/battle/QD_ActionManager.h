#pragma once

#include <string>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "model/battle/FightRecords.h"
#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"

namespace engine {
class CCNode;
class CCSprite;
namespace extension {
class CCData;
}
}  // namespace engine

class QD_Action;
class QD_NodeShow;
class QD_SceneGame;

/// Where an effect is shown (the position type of `effect`).
enum QD_EffectPosType { kEffectPosNormal = 0, kEffectPosEmit = 1 };

// Plays one action row on its fighter: the kill cut-in, the template's
// timeline and effects, the follow-up actions the flags ask for, the damage
// number, the SP change with the anger aura, the stun effect, death and
// revival. One per fighter node, which holds a reference to it. Randomness (the cut-in chance,
// the number's place) comes from std::rand, so a seeded run repeats.
// Main thread only.
class QD_ActionManager : public engine::CCObject, public engine::extension::CCBMemberVariableAssigner {
public:
    /// Tags of the auras on the fighter's holder, and the base of the death
    /// effects' tags on the battle layer (plus the fighter's position).
    static constexpr int kReelTag = 10;
    static constexpr int kAngryTag = 11;
    static constexpr int kDeathEffectTagBase = 1000;

    QD_ActionManager(QD_NodeShow* node, QD_SceneGame* scene);
    ~QD_ActionManager() override;

    virtual p_action* getList() const { return m_pList; }
    virtual void setList(p_action* row) { m_pList = row; }
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    /// One row: the cut-in when its chance hits, else played at once.
    void playKillTheAnimation(p_action* row);
    /// Plays the current row.
    void goPlay();
    /// The end of a cut-in: playback and touch resume, then the row plays.
    void goReStart();
    /// One template on the fighter (null: nothing).
    void AttackactionOver(const QD_Action* action);
    void effect(const char* name, engine::CCPoint from, engine::CCPoint to, float startTime, float effectTime,
                int flip, int turnMove, int posType);
    void addReelEffct();
    void delReelEffect();
    void addAngryEffct();
    void delAngryffect();

    /// Forgets the fighter and the layer (the fighter is going): callbacks
    /// still pending then do nothing.
    void detach()
    {
        m_pNode = nullptr;
        m_pScene = nullptr;
    }

    bool isDead() const { return m_bDead; }
    bool isDying() const { return m_bDying; }

    /// The bytes of a layout file, read once per name for the life of the
    /// process; null for an empty or unsafe name (".." or absolute) or a
    /// missing file. A name without ".ccbi" gets it for the read.
    static engine::extension::CCData* readFileNode(const char* name);
    /// How many layout files were read from disk (for tests).
    static int fileReads();
    /// Empties the cache (process end and tests).
    static void purgeFileCache();

    void rotationNode(engine::CCNode* node, engine::CCPoint to, engine::CCPoint from);
    void stopEmit(engine::CCNode* node);
    void removeNodeAndCleanUp(engine::CCNode* node);

private:
    /// The layout of "ccbfiles/" + name built with this player as owner; null when missing.
    engine::CCNode* buildEffect(const std::string& name);
    /// The world point of a fighter's holder, in the battle layer's space.
    engine::CCPoint holderPoint(const QD_NodeShow* node) const;
    QD_NodeShow* fighterAt(int position) const;
    void showCover();
    void rotation(engine::CCNode* node, float angle);

    QD_NodeShow* m_pNode = nullptr;    // not retained: holds this player; null once detached
    QD_SceneGame* m_pScene = nullptr;  // not retained
    bool m_bDead = false;
    bool m_bDying = false;
    engine::CCPoint m_centre;
    engine::CCSprite* m_pCover = nullptr;  // retained until shown
    p_action* m_pList = nullptr;
};
