#pragma once

#include <cstdint>
#include <vector>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "model/treasurehouse/QD_KingTreasuresEventManager.h"
#include "ui/frame/QD_LayerWindow.h"
#include "ui/frame/QD_MsgListDelegate.h"

namespace engine {
class CCLabelTTF;
class CCMenuItemImage;
class CCParticleSystemQuad;
class CCSprite;
}  // namespace engine
class CPropBox;
class CStatusButton;
class QD_LayerAllEvent;

// The treasure house's page on the events screen ("ccbfiles/obj_event_storehouse.ccbi"):
// the board of sixteen cells around a ring, the explore, refresh, rank and
// reward buttons, the player's rank and mark, five milestone boxes over a
// progress bar and the time left of the current phase.
//
// Each exploration the server answers is played as a run of a highlight
// around the ring that slows down and stops on the hit card (a faster run
// follows for every further hit card of the turn); the prizes are then
// announced as reward rows and, after a two-second pause, the next pending
// turn plays. While a turn plays the buttons are disabled and replies only
// queue their turns; the skip button plays everything at once. Every delay
// is counted by the panel's own step tick, scheduled once with the panel,
// so the steps of a run allocate nothing; a delay set during a frame starts
// counting at the next one, and a frame takes at most one step. The store
// (QD_KingTreasuresEventManager) has read each reply before the panel sees
// it. Main thread only.
class QD_LayerEventKingTreasure : public QD_LayerWindow,
                                  public engine::extension::CCBMemberVariableAssigner,
                                  public engine::extension::CCBSelectorResolver,
                                  public QD_MsgListDelegate {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_event_storehouse.ccbi";
    static constexpr const char* kHighlightLayout = "ccbfiles/obj_treasurehouse_effect2.ccbi";
    static constexpr int kCells = QD_KingTreasuresEventManager::kBoardSize;
    static constexpr uint16_t kNoPosition = 65535;
    static constexpr float kFirstStepDelay = 0.02f;
    static constexpr float kPauseAfterTurn = 2.0f;
    static constexpr float kFlySeconds = 1.5f;
    /// The replies the panel is registered for from its creation.
    static constexpr uint16_t kReplies[] = {13003, 13007, 13010, 13012, 13014, 13019, 13024};
    static constexpr uint16_t kRankReply = 13017;
    static constexpr uint16_t kBoxesReply = 13021;

    static QD_LayerEventKingTreasure* create();
    QD_LayerEventKingTreasure();
    ~QD_LayerEventKingTreasure() override;
    bool init() override;
    void onResetWnd() override;
    /// The step tick: runs the waiting call when its delay has passed.
    void update(float dt) override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }
    void onListRemoved() override { onResetWnd(); }
    virtual unsigned char getBoxIndexLastGet() const { return m_nLastBox; }

    /// The delay after step `s` of a run of `target` steps.
    static float stepDelay(uint32_t s, uint16_t target, int speedMode);
    /// The steps of a run from resting index `current` (kNoPosition: none)
    /// to board position `position` with `extraLap` 0 or 1.
    static uint16_t stepsTo(uint16_t current, uint16_t position, int extraLap);

    /// Cell `index` (0 to 15) gets the store's card of position index + 1.
    void updatePropBoxByIndes(unsigned short index);
    void visiableBlink(unsigned short index, bool on);
    void updateUINode();
    void updateLabels();
    void updateProgressNodes();
    void updateOpenedBoxes();
    void updateMenuItem();
    void updateEndTime(float dt);
    /// Plays the oldest pending turn; false while animating or when none
    /// with a hit card on the board is pending.
    bool exploreOneTime();
    /// Plays every shown card and every pending turn into one list at once.
    void passAll();

    void onFreeTimesClicked(engine::CCObject* sender);
    void onSearchOneTimeClicked(engine::CCObject* sender);
    void onSearchTenTimesClicked(engine::CCObject* sender);
    void onRefreshCliecked(engine::CCObject* sender);
    void onGetRewardClicked(engine::CCObject* sender);
    void onRankBarClicked(engine::CCObject* sender);
    void onPassAnimationClick(engine::CCObject* sender);
    void onTreasureBoxClicked(int box);
    void onTreasureBox1Clicked(engine::CCObject*) { onTreasureBoxClicked(1); }
    void onTreasureBox2Clicked(engine::CCObject*) { onTreasureBoxClicked(2); }
    void onTreasureBox3Clicked(engine::CCObject*) { onTreasureBoxClicked(3); }
    void onTreasureBox4Clicked(engine::CCObject*) { onTreasureBoxClicked(4); }
    void onTreasureBox5Clicked(engine::CCObject*) { onTreasureBoxClicked(5); }
    void onServerMsgRecv(engine::CCNode* sender, void* response);

    bool isAnimating() const { return m_bAnimating; }
    int getSpeedMode() const { return m_nSpeedMode; }
    uint16_t getCurrentPosition() const { return m_nCurrentPos; }
    uint16_t getStepsTarget() const { return m_nStepsTarget; }
    uint32_t getStepsDone() const { return m_nStepsDone; }
    uint16_t getMultiplier() const { return m_nMultiplier; }
    bool getBlinkMark(int index) const { return index >= 0 && index < kCells && m_bBlink[index]; }
    const std::vector<p_treaHouse_card>& getShownCards() const { return m_shownCards; }
    CPropBox* getCell(int index) const;
    engine::CCNode* getHighlight(int index) const { return index >= 0 && index < kCells ? m_pHighlights[index] : nullptr; }
    /// The highlight nodes shown, by board index.
    std::vector<int> shownHighlights() const;
    /// Bound members by name, for tests and layouts checks.
    engine::CCNode* member(const char* name) const;
    engine::CCSprite* getProgressBar() const { return prograss_bar; }
    /// The events screen this panel is a page of, or null.
    QD_LayerAllEvent* eventsScreen() const;

private:
    void goStart(const p_treaHouse_card& card);
    /// `call` runs once `delay` seconds of later frames have passed; it
    /// replaces a call still waiting.
    void nextCallAfter(float delay, engine::CallFuncSelector call);
    void nextOne();
    void visiablePreOne();
    void onTurnStop();
    void onOneRoundFinished();
    void onStartFly();
    void onStopFly(engine::CCNode* icon);
    void getReady4Next();
    void onBeginRefresh();
    /// A reward row for the card (with the multiplier rule) added to `rows`.
    void addRow(const p_treaHouse_card& card, engine::CCArray* rows);
    void showRows(engine::CCArray* rows);
    void clearBlinks();
    void showOnlyHighlight(int index);
    void refreshCells();
    void stopWaitingForRanks();

    engine::CCNode* FreeNode = nullptr;
    engine::CCNode* HonoreeNode = nullptr;
    engine::CCNode* ExpendNode = nullptr;
    engine::CCNode* pass_node = nullptr;
    engine::CCLabelTTF* currentRank = nullptr;
    engine::CCLabelTTF* SearchValue = nullptr;
    engine::CCLabelTTF* stopTime = nullptr;
    engine::CCParticleSystemQuad* m_pParticle = nullptr;
    engine::CCMenuItemImage* explore_free = nullptr;
    engine::CCMenuItemImage* explore_one = nullptr;
    engine::CCMenuItemImage* explore_ten = nullptr;
    engine::CCMenuItemImage* reward_get = nullptr;
    engine::CCMenuItemImage* rank_bar = nullptr;
    engine::CCMenuItemImage* refresh_menu = nullptr;
    engine::CCLabelTTF* refresh_needCoin = nullptr;
    engine::CCLabelTTF* oneTime_needGold = nullptr;
    engine::CCLabelTTF* tenTimes_needGold = nullptr;
    engine::CCLabelTTF* free_times = nullptr;
    engine::CCSprite* prograss_bar = nullptr;
    engine::CCNode* m_pHolders[kCells] = {};
    engine::CCSprite* m_pOpenNodes[6] = {};
    engine::CCSprite* m_pCloseNodes[6] = {};
    engine::CCSprite* m_pOpenBoxes[5] = {};
    engine::CCSprite* m_pCloseBoxes[5] = {};
    engine::CCLabelTTF* m_pBoxValues[5] = {};
    engine::CCSprite* m_pOpenedBoxes[5] = {};
    CStatusButton* m_pMarks[6] = {};
    CStatusButton* m_pBoxLooks[5] = {};

    uint16_t m_nMultiplier = 1;
    engine::CCNode* m_pHighlights[kCells] = {};
    bool m_bBlink[kCells] = {};
    std::vector<p_treaHouse_card> m_shownCards;
    /// Prize copies still flying to the corner, each holding one reference
    /// of ours that the end of its flight gives back (or the panel's end).
    std::vector<engine::CCNode*> m_flyingIcons;
    uint32_t m_nStepsDone = 0;
    uint16_t m_nStepsTarget = 0;
    uint16_t m_nCardIndex = 0;
    uint16_t m_nCurrentPos = kNoPosition;
    uint16_t m_nRunningPos = 0;
    bool m_bAnimating = false;
    int m_nSpeedMode = 1;
    /// The call the step tick runs next (null: none), its delay and the
    /// time waited so far.
    engine::CallFuncSelector m_pNextCall = nullptr;
    float m_fNextDelay = 0;
    float m_fWaited = 0;
    /// The delay was set during this frame's tick: it counts from the next.
    bool m_bFreshCall = false;
    unsigned char m_nLastBox = 0;
    /// The rank button asked for the ranks: their reply opens the rank window.
    bool m_bRankWaited = false;
};
