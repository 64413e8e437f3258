#pragma once

#include <vector>

#include "features/battle/QD_SceneGame.h"

namespace engine {
class CCArray;
class CCScene;
}  // namespace engine
class JN_3v3GainResult;
class JN_3v3MatchMember;
class JN_Node3v3BattleHeadNode;

// The 3v3 battle: plays the chain of one-against-one fights of a match on
// the battle layer ("ccbfiles/gui_battle_3v3.ccbi"), one record after the
// other, with both teams' head rows, a round announcement and a 2-second
// pause before each fight, and the 3v3 result window at the end. The loser of
// each fight leaves and the next member of his team steps in; the side that
// lost the last fight attacks the next one. Before each fight both members
// are checked to be inside their teams and the fight to have a record;
// otherwise the result shows at once, so an empty team or a short list never
// plays a member or record that is not there. Main thread only.
class JN_GroupPvpFightScene : public QD_SceneGame {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_battle_3v3.ccbi";
    /// The chain plays at most this many fights (three plus three minus one).
    static constexpr int kMaxRound = 5;
    /// Seconds between the round announcement and the fight.
    static constexpr float kRoundPause = 2.0f;
    /// The z-order of the field's per-fight effects, cleared between fights.
    static constexpr int kFieldEffectZOrder = 5;

    /// A new scene playing `fights` (taken over: the layer frees them, also
    /// when the scene cannot be made) between `top` (the opposing side) and
    /// `bottom` (the player's side), ending in the match result for an
    /// outcome and in the report result for a replay (no outcome). The caller
    /// pushes it; null when the layout cannot be read.
    static engine::CCScene* scene(std::vector<sc_fight*>& fights, JN_3v3GainResult* outcome, engine::CCArray* top,
                                  engine::CCArray* bottom);
    ~JN_GroupPvpFightScene() override;

    /// Starts the chain at fight `first` (1 to 5, else false and nothing).
    bool replayStartWithRound(int first);

    /// The end of one fight: the loser's index moves on, then the next fight
    /// or the result; the beaten heads are marked.
    void delayOver() override;
    /// Skip: finishes the fight at once unless it is finished already.
    void onMainMenuClick(engine::CCObject* sender) override;
    /// The battle's own handling; a tap it does not claim shows or hides both head rows.
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    /// The chain leaves through its result window only.
    void ccTouchEnded(engine::CCTouch*, engine::CCEvent*) override {}
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    /// Drops the timeline's call-back (it holds this layer) also for a scene
    /// dropped without having run.
    void cleanup() override;

    int getTopIndex() const { return m_nTopIndex; }
    int getBottomIndex() const { return m_nBottomIndex; }
    /// The number of the fight playing or next (1 for the first).
    int getRoundNumber() const { return m_nRound; }
    bool getBottomAttacks() const { return m_bBottomAttacks; }
    size_t getFightCount() const { return m_fights.size(); }
    JN_3v3MatchMember* getTopMember() const { return m_pTopMember; }
    JN_3v3MatchMember* getBottomMember() const { return m_pBottomMember; }
    JN_Node3v3BattleHeadNode* getTopRow() const { return m_pTopRow; }
    JN_Node3v3BattleHeadNode* getBottomRow() const { return m_pBottomRow; }
    engine::CCNode* getUpTeamNode() const { return m_pNodeUpTeam; }
    engine::CCNode* getDownTeamNode() const { return m_pNodeDownTeam; }

private:
    JN_GroupPvpFightScene() = default;
    bool initChain();
    void resetTeamList();
    /// Clears the field, then the round announcement, the pause and the fight.
    void ready4NextRound();
    void showRound();
    void startRound();
    void showResult();
    /// Both members inside their teams and a record for the fight number.
    bool nextFightPlayable() const;
    /// The member at `index` of `team`, or null outside it.
    static JN_3v3MatchMember* memberAt(engine::CCArray* team, int index);

    std::vector<sc_fight*> m_fights;             // owned
    JN_3v3GainResult* m_pOutcome = nullptr;      // retained
    engine::CCArray* m_pTopTeam = nullptr;       // retained
    engine::CCArray* m_pBottomTeam = nullptr;    // retained
    JN_3v3MatchMember* m_pTopMember = nullptr;     // held by the team
    JN_3v3MatchMember* m_pBottomMember = nullptr;  // held by the team
    int m_nTopIndex = 0;
    int m_nBottomIndex = 0;
    int m_nRound = 1;
    bool m_bBottomAttacks = true;
    JN_Node3v3BattleHeadNode* m_pTopRow = nullptr;     // a child of m_pNodeUpTeam
    JN_Node3v3BattleHeadNode* m_pBottomRow = nullptr;  // a child of m_pNodeDownTeam
    engine::CCNode* m_pNodeUpTeam = nullptr;           // retained
    engine::CCNode* m_pNodeDownTeam = nullptr;         // retained
};
