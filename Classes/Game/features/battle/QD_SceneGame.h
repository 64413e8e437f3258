#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "model/battle/FightRecords.h"
#include "cocoa/CCGeometry.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
class CCScene;
class CCSprite;
namespace extension {
class CCBAnimationManager;
}
}  // namespace engine

class QD_NodeShow;
struct p_result_ranking;
struct sTreasureRobResult;

/// Number of positions per side.
constexpr int kBattleSidePositions = 6;

// The battle layer: lays the fighters of a fight record out on the field
// ("ccbfiles/gui_battle_main.ccbi"), lets one fighter per side enter every
// 0.2 s, plays the action rows in play order with the pauses of
// "xml/actiontime.xml", offers speed-up and skip, and one second after the
// end opens the result layer of the fight kind. It owns the fight and reward
// records from its creation on.
//
// Playback runs on the director's scheduler only, so a run on a fixed-step
// clock with a seeded std::rand repeats exactly. The layer changes the
// scheduler's time scale for the whole program (2.0 with speed-up) and puts
// it back to 1.0 when playback ends and on exit. Main thread only.
class QD_SceneGame : public engine::CCLayer,
                     public engine::extension::CCBSelectorResolver,
                     public engine::extension::CCBMemberVariableAssigner {
public:
    /// Makes the result layer of one fight kind for the ended battle; null
    /// for none.
    using ResultCreator = std::function<engine::CCNode*(QD_SceneGame*)>;
    /// Registers the creator of a kind (replacing an earlier one; empty
    /// removes it). Kinds without a creator end with no layer.
    static void registerResultLayer(uint32_t kind, ResultCreator creator);
    /// Whether a kind has a result-layer creator.
    static bool hasResultLayer(uint32_t kind);
    /// Makes the fight readers push their campaign and encounter battles
    /// through `scene(fight, reward, ...)`.
    static void installAsBattleLauncher();
    /// Hands the stores this scene's makers of replays, ranking fights and
    /// rob fights (QD_NetStructFight::setSceneMakers).
    static void installSceneMakers();

    /// Autoreleased layer playing `fight`, which it owns from the call on
    /// (freed also when creation fails); null on failure.
    static QD_SceneGame* create(sc_fight* fight);
    /// Kind 1 and 6: reward (owned), stage level, background, first loss.
    static engine::CCScene* scene(sc_fight* fight, p_reward* reward, unsigned short dungeonLevel,
                                  const char* background, bool firstFailed);
    /// Kinds 4 and 5: the two boss event values.
    static engine::CCScene* scene(sc_fight* fight, int bossValue1, int bossValue2);
    /// Kind 7 replays: names, replay id, mailbox table, replay type.
    static engine::CCScene* scene(sc_fight* fight, const char* attacker, const char* defender,
                                  unsigned long long replayId, unsigned char table, unsigned char replayType);
    /// Kinds 2 and 8 (ladder and world-king fights): the ranking outcome
    /// (owned from the call on, freed also when creation fails) and the
    /// background, the default when null.
    static engine::CCScene* scene(sc_fight* fight, p_result_ranking* result, const char* background);
    /// Kind 3 (a treasure rob): the outcome, copied into the scene.
    static engine::CCScene* scene(sc_fight* fight, const sTreasureRobResult* result);
    /// Race and world-king replays: names and background.
    static engine::CCScene* scene(sc_fight* fight, const char* attacker, const char* defender,
                                  const char* background);

    ~QD_SceneGame() override;

    virtual bool getFirstFailed() const { return m_bFirstFailed; }
    virtual void setFirstFailed(bool failed) { m_bFirstFailed = failed; }
    virtual unsigned long long getReplayID() const { return m_nReplayID; }
    virtual void setReplayID(unsigned long long id) { m_nReplayID = id; }
    virtual unsigned char getTable() const { return m_nTable; }
    virtual void setTable(unsigned char table) { m_nTable = table; }
    virtual unsigned char getReplayType() const { return m_nReplayType; }
    virtual void setReplayType(unsigned char type) { m_nReplayType = type; }
    using engine::CCLayer::init;
    virtual bool init(sc_fight* fight);
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    /// Skip.
    virtual void onMainMenuClick(engine::CCObject* sender);
    /// One second after the end: time scale 1.0, result music, result layer.
    virtual void delayOver();
    virtual bool getIsDelayOver() const { return m_bDelayOver; }
    virtual void setIsDelayOver(bool over) { m_bDelayOver = over; }

    void onEnter() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;

    void onSpeedUpClick(engine::CCObject* sender);
    /// Shows the stage level plate for a level of 1 or more.
    void setDoungeon(int level);
    /// Shows both name plates with the two names, levels hidden.
    void setResult(const char* attacker, const char* defender);
    /// Keeps the ranking outcome (owned) and shows both plates: the
    /// opponent's name and level ("%d", hidden at 0), the player's own.
    void setResult(p_result_ranking* result);
    /// The ranking outcome of a kind-2 or kind-8 fight, or null.
    p_result_ranking* getResultRanking() const { return m_pResultRanking; }
    /// The scene's copy of a rob fight's outcome, or null.
    const sTreasureRobResult* getTreasureRobResult() const { return m_pTreasureRob; }
    /// Places the fighters in their holders (hidden until they enter).
    void loadArmy();
    /// The end of playback: remaining rows applied at once, then after 1.0 s `delayOver`.
    void onMainOver(engine::CCObject* sender);
    /// Frees the record with both lists.
    static void releaseFightData(sc_fight* fight);
    /// Touch of the layer and its menu.
    void setTouch(bool on);
    /// Pops the battle and asks the feature that reported the fight for it
    /// again, by replay type: 0 the mailbox, 1 the king tournament, 2 the
    /// emperor tournament, 3 the ladder's top eight, 4 the cross-server
    /// championship; other values by fight kind, else the record's replay
    /// target and selector.
    void rePlay();
    /// Sets "battle_bg" to the named sprite frame, else to the image file.
    void setBackground(const char* name);

    /// The fighter node at index 0..5 of the first side (type 1 or more) or the second.
    QD_NodeShow* getActorByindexAndType(int index, int type) const;
    /// World position of the move point of a position (±1..6, ±7 the side's middle).
    bool getMoveNodePt(int position, engine::CCPoint* out) const;
    /// (half the window width, the side's centre line); type 0 the first side.
    engine::CCPoint getCenterByType(int type) const;
    const char* getAttackName() const;
    const char* getDefenceName() const;
    /// The plates' level labels (null when the layout has none).
    engine::CCLabelTTF* getRoleLevelLabel() const { return m_pRoleLevel; }
    engine::CCLabelTTF* getOtherRoleLevelLabel() const { return m_pOtherRoleLevel; }

    sc_fight* getFight() const { return m_pFight; }
    p_reward* getReward() const { return m_pReward; }
    bool isOver() const { return m_bOver; }
    /// Boss damage of kinds 4 and 5 once over, held to the int32 range (six
    /// fighters of the largest HP add up past it).
    int getBossDamage() const;
    /// The two values a raid fight's scene was made with: coins, then badges.
    int getBossValue1() const { return m_nBossValue1; }
    int getBossValue2() const { return m_nBossValue2; }
    /// The pause before the next row (seconds) and the row to play next.
    float getPairDelay() const { return m_fPairDelay; }
    const p_action* getCurrentAction() const { return m_pCurrentAction; }
    /// Pause after a row of type t1 followed by one of type t2; 0 for types outside 0..19.
    float pauseBetween(int type1, int type2) const;
    engine::CCMenu* getMenu() const { return m_pMenu; }
    engine::CCMenuItemImage* getSpeedUpItem() const { return m_pMenuSpeedUp; }
    engine::CCNode* getJumpNode() const { return m_pNodeJump; }
    engine::CCNode* getHolder(int position) const;
    engine::CCNode* getBossHolder(int position) const;
    engine::CCSprite* getBackgroundSprite() const { return m_pBattleBg; }
    engine::CCNode* getLayoutRoot() const { return m_pRoot; }

    /// Per-frame playback (scheduled between "start" and the end).
    void tickAniamtion(float dt);

    /// Observer of playback phases (enter, ready, start, row, skip, over,
    /// result, delay-over) for tools and tests: phase, row (or null).
    using PhaseObserver = std::function<void(const char* phase, const p_action* row)>;
    void setPhaseObserver(PhaseObserver observer) { m_observer = std::move(observer); }

protected:
    /// The call-back of the layout's timeline when it ends (null: none).
    void setTimelineEnd(engine::CallFuncSelector selector);
    QD_SceneGame();
    void tickInEnter(float dt);
    void showStart();
    void startAnimation();
    void LoadOneFight(p_action* action);
    void whenDelayOver();
    void onAllover();
    void leaveBattle();
    void readActionTimes();
    void applySpeedUpLook(bool on);
    bool speedUpStored() const;
    /// Starts a further record on this layer, as `init` starts its first:
    /// `fight` becomes the current record (its action list head, replay
    /// call-back and kind with it), the finished and delay-over flags, the
    /// row timing and the fighters' entry order are reset, and the layout's
    /// timeline leads to `showStart` again. The fighters are placed by a
    /// following `loadArmy`, and enter once `tickInEnter` is scheduled. The layer does not take the record,
    /// nor free the one it replaces: a subclass that plays several records
    /// owns them and clears `m_pFight` before this destructor runs.
    void startFurtherRecord(sc_fight* fight);
    void notify(const char* phase, const p_action* row = nullptr);

    engine::CCNode* m_pRoot = nullptr;  // child
    int64_t m_nBossDamage = 0;  // summed wide: six int32 HP overflow an int32
    sc_fight* m_pFight = nullptr;  // owned
    p_action* m_pCurrentAction = nullptr;
    float m_fElapsed = 0;
    float m_fPairDelay = 0;
    float m_fCenterFirst = 0;
    float m_fCenterSecond = 0;
    bool m_bOver = false;
    engine::extension::CCBAnimationManager* m_pAnimationManager = nullptr;  // retained
    /// What the layout's timeline calls when it ends (null: nothing); set on
    /// the manager while the battle is on the stage.
    engine::CallFuncSelector m_timelineEnd = nullptr;
    engine::CCNode* m_pHolderA[kBattleSidePositions] = {};                  // retained
    engine::CCNode* m_pHolderB[kBattleSidePositions] = {};                  // retained
    engine::CCNode* m_pHolderBoss[kBattleSidePositions] = {};               // retained
    QD_NodeShow* m_pActorsA[kBattleSidePositions] = {};                     // retained
    QD_NodeShow* m_pActorsB[kBattleSidePositions] = {};                     // retained
    static constexpr int kActionTypeCountForPause = 20;
    float m_actionTimes[kActionTypeCountForPause * kActionTypeCountForPause] = {};
    p_reward* m_pReward = nullptr;  // owned
    p_result_ranking* m_pResultRanking = nullptr;  // owned
    sTreasureRobResult* m_pTreasureRob = nullptr;   // owned
    engine::CCNode* m_pMoreShow = nullptr;  // retained
    engine::CCNode* m_pMoreHide = nullptr;  // retained
    int m_nBossValue1 = 0;
    int m_nBossValue2 = 0;
    engine::CCNode* m_pNodeJump = nullptr;          // retained
    engine::CCNode* m_pNodeOtherRole = nullptr;     // retained
    engine::CCNode* m_pNodeRole = nullptr;          // retained
    engine::CCLabelTTF* m_pOtherRoleName = nullptr;   // retained
    engine::CCLabelTTF* m_pOtherRoleLevel = nullptr;  // retained
    engine::CCLabelTTF* m_pRoleName = nullptr;        // retained
    engine::CCLabelTTF* m_pRoleLevel = nullptr;       // retained
    int m_nEnterIndexA = 0;
    int m_nEnterIndexB = 0;
    engine::CCMenu* m_pMenu = nullptr;                // retained
    engine::CCNode* m_pNodeDungeon = nullptr;         // retained
    engine::CCNode* m_pNodeSides = nullptr;           // retained; "我方"/"敌方" of the player's own stage fights
    engine::CCLabelTTF* m_pLabelDungeonLevel = nullptr;  // retained
    bool m_bStarted = false;
    engine::CCObject* m_pReplayTarget = nullptr;  // not retained, as the record holds it
    engine::CallFuncSelector m_pReplaySelector = nullptr;
    engine::CCNode* m_pMoveNodes = nullptr;              // retained
    engine::CCNode* m_pMovePoints[14] = {};              // retained
    engine::CCSprite* m_pBattleBg = nullptr;             // retained
    bool m_bFirstFailed = false;
    engine::CCMenuItemImage* m_pMenuSpeedUp = nullptr;  // retained
    unsigned long long m_nReplayID = 0;
    unsigned char m_nTable = 0;
    unsigned char m_nReplayType = 255;
    bool m_bDelayOver = false;
    PhaseObserver m_observer;
};
