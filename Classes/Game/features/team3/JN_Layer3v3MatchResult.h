#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCArray;
class CCLabelTTF;
namespace extension {
class CCBAnimationManager;
}
}  // namespace engine
class JN_3v3GainResult;

// The end of a 3v3 match, over the battle at z-order 20
// ("ccbfiles/gui_3v3_result.ccbi"): both teams with their fallen members
// marked and their summed fight powers, the "win" or "lose" timeline, the rank
// change and the experience, coins and points gained. Back leaves the battle;
// replay plays the same fights again in the same scene.
class JN_Layer3v3MatchResult : public QD_LayerWindow,
                               public engine::extension::CCBMemberVariableAssigner,
                               public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_3v3_result.ccbi";
    /// The tag of a member cell in its holder.
    static constexpr int kCellTag = 1;

    /// Autoreleased window over the two teams (JN_3v3MatchMember) and the
    /// outcome (null for a replay), or null when its layout fails.
    static JN_Layer3v3MatchResult* create(engine::CCArray* own, engine::CCArray* other, JN_3v3GainResult* outcome);
    ~JN_Layer3v3MatchResult() override;
    bool init() override;

    /// Keeps the three and refreshes.
    void setData(engine::CCArray* own, engine::CCArray* other, JN_3v3GainResult* outcome);
    void onResetWnd() override;
    /// Members at positions 0 to the index of each side show as fallen, the
    /// others as standing; -1 marks none.
    void setDeadIndex(int ownDead, int otherDead);

    /// Leaves the battle: the home music, the scene popped, unused frames and textures dropped.
    void onBackClicked(engine::CCObject* sender, unsigned int event);
    /// Plays the match again from its first fight in the same scene.
    void onReplayClicked(engine::CCObject* sender, unsigned int event);

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override { return nullptr; }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    engine::CCNode* getSelfHolder(int i) const { return i >= 0 && i < 3 ? m_pNodeSelfMember[i] : nullptr; }
    engine::CCNode* getOtherHolder(int i) const { return i >= 0 && i < 3 ? m_pNodeOtherMember[i] : nullptr; }
    engine::CCLabelTTF* getSelfPowerLabel() const { return m_pTTFSelfPower; }
    engine::CCLabelTTF* getOtherPowerLabel() const { return m_pTTFOtherPower; }
    engine::CCLabelTTF* getRankLabel() const { return m_pTTFRank; }
    engine::CCLabelTTF* getExpLabel() const { return m_pTTFExp; }
    engine::CCLabelTTF* getCoinLabel() const { return m_pTTFCoin; }
    engine::CCLabelTTF* getScoreLabel() const { return m_pTTFScore; }
    engine::CCNode* getRankChangeNode() const { return m_pNodeRankChange; }
    engine::CCNode* getRankNoChangeNode() const { return m_pNodeRankNoChange; }
    engine::CCNode* getSelfResultNode() const { return m_pNodeSelfResult; }
    engine::CCNode* getOtherResultNode() const { return m_pNodeOtherResult; }
    engine::extension::CCBAnimationManager* getAnimationManager() const { return m_pAnimationManager; }

protected:
    bool initWithLayout(const char* layout);
    /// Both teams' cells and powers (nothing unless both lists exist).
    void showTeams();

    engine::CCArray* m_pOwn = nullptr;          // retained
    engine::CCArray* m_pOther = nullptr;        // retained
    JN_3v3GainResult* m_pOutcome = nullptr;     // retained

private:
    engine::extension::CCBAnimationManager* m_pAnimationManager = nullptr;  // retained
    engine::CCLabelTTF* m_pTTFSelfPower = nullptr;   // retained
    engine::CCLabelTTF* m_pTTFOtherPower = nullptr;  // retained
    engine::CCNode* m_pNodeSelfMember[3] = {};       // retained
    engine::CCNode* m_pNodeOtherMember[3] = {};      // retained
    engine::CCNode* m_pNodeSelfResult = nullptr;     // retained
    engine::CCLabelTTF* m_pTTFRank = nullptr;        // retained
    engine::CCLabelTTF* m_pTTFExp = nullptr;         // retained
    engine::CCLabelTTF* m_pTTFCoin = nullptr;        // retained
    engine::CCLabelTTF* m_pTTFScore = nullptr;       // retained
    engine::CCNode* m_pNodeOtherResult = nullptr;    // retained
    engine::CCNode* m_pNodeRankNoChange = nullptr;   // retained
    engine::CCNode* m_pNodeRankChange = nullptr;     // retained
};

// The end of a replayed 3v3 match ("ccbfiles/gui_3v3_resultreport.ccbi"):
// the teams and powers, and win and lose marks for both sides (the own side
// won when one of its members stands), with no timeline and no reward.
class JN_Layer3v3MatchReportResult : public JN_Layer3v3MatchResult {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_3v3_resultreport.ccbi";

    static JN_Layer3v3MatchReportResult* create(engine::CCArray* own, engine::CCArray* other,
                                                JN_3v3GainResult* outcome);
    ~JN_Layer3v3MatchReportResult() override;
    bool init() override;
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    engine::CCNode* getWin1() const { return m_pNodeWin1; }
    engine::CCNode* getWin2() const { return m_pNodeWin2; }
    engine::CCNode* getLose1() const { return m_pNodeLose1; }
    engine::CCNode* getLose2() const { return m_pNodeLose2; }

private:
    engine::CCNode* m_pNodeLose1 = nullptr;  // retained
    engine::CCNode* m_pNodeLose2 = nullptr;  // retained
    engine::CCNode* m_pNodeWin1 = nullptr;   // retained
    engine::CCNode* m_pNodeWin2 = nullptr;   // retained
};
