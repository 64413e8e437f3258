#pragma once

#include <utility>
#include <vector>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
namespace extension {
class CCScrollView;
}
}  // namespace engine

// The report of a raid's last finished fight, in the raid window's place:
// the boss's level, how long it lasted, the final ranking (eleven rows) and
// the lucky players, or a note that there was no ranking. A ranking of fewer
// rows closes up: its rows and title move down onto the lucky players and
// the unused rows go, so no empty band lies between them. Its back button
// asks for the raid's state, whose reply brings the raid window back.
class QD_NodeHuLaoPreReport : public QD_LayerWindow,
                              public engine::extension::CCBMemberVariableAssigner,
                              public engine::extension::CCBSelectorResolver {
public:
    static constexpr int kRows = 11;

    /// The report of record `raidIndex` (0 tower, 2 lab); null without its layouts.
    static QD_NodeHuLaoPreReport* create(int raidIndex);
    ~QD_NodeHuLaoPreReport() override;

    using QD_LayerWindow::init;
    bool init(int raidIndex);
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    /// Back: the waiting indicator, then the raid's state is asked for.
    void onBackClick(engine::CCObject* sender);
    void cs_hula_open();
    void cs_nanm_open();
    void onReportMsg(engine::CCNode* sender, void* response);

    engine::CCLabelTTF* getBossLevel() const { return m_pBossLevel; }
    engine::CCLabelTTF* getLevelTime() const { return m_pLevelTime; }
    engine::CCLabelTTF* getUserName(int i) const { return i >= 0 && i < kRows ? m_pUserName[i] : nullptr; }
    engine::CCLabelTTF* getAttack(int i) const { return i >= 0 && i < kRows ? m_pAttack[i] : nullptr; }
    engine::CCNode* getNodeWin() const { return m_pNodeWin; }
    engine::CCNode* getNodeLose() const { return m_pNodeLose; }
    engine::CCNode* getInfoRoot() const { return m_pInfoRoot; }
    engine::extension::CCScrollView* getWinScroll() const { return m_pWinScroll; }

private:
    void openRequest(uint16_t request, uint16_t state, uint16_t progress);
    void unregisterAll();
    /// Notes where the ranking's title and rows stand in its layout.
    void keepRankingLayout();
    /// Lays the ranking out for `rows` entries: the unused rows hidden, the
    /// title and rows above them moved down by their height and the ranking
    /// that much lower.
    void closeUpRanking(int rows);

    int m_nRaidIndex = 0;
    engine::CCLabelTTF* m_pBossLevel = nullptr;
    engine::CCLabelTTF* m_pLevelTime = nullptr;
    engine::CCNode* m_pNodeWin = nullptr;
    engine::CCNode* m_pNodeLose = nullptr;
    engine::CCNode* m_pNodeLuckyPlayer = nullptr;
    engine::CCNode* m_pNodeWinSub = nullptr;
    engine::CCNode* m_pNodeWinScorll = nullptr;
    engine::CCNode* m_pNodeLoseScorll = nullptr;
    engine::CCNode* m_pInfoRoot = nullptr;  // retained
    engine::CCNode* m_pLostInfo = nullptr;  // retained
    engine::CCLabelTTF* m_pAttack[kRows] = {};
    engine::CCLabelTTF* m_pUserName[kRows] = {};
    engine::extension::CCScrollView* m_pWinScroll = nullptr;
    /// The ranking layout's height, and its nodes above the last row with
    /// their heights in it.
    float m_fRankingHeight = 0;
    std::vector<std::pair<engine::CCNode*, float>> m_rankingTop;
};
