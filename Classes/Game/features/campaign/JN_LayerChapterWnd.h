#pragma once

#include <cstdint>
#include <string>

#include "GUI/CCScrollView/CCTableView.h"
#include "ui/frame/JN_FunctionMainWnd.h"

namespace engine {
class CCArray;
class CCLabelTTF;
class CCSprite;
}  // namespace engine
class JN_BattleInfo;
class JN_ChapterProgress;
class JN_ChapterInterface;
class JN_DungeonInfo;
class JN_LayerStoryPlayer;
class JN_NodeChapterReward;
class QD_DungeonData;
class QD_XmlNode;
struct p_reward;
struct SerBuffer;

// The screen of one chapter ("ccbfiles/gui_main_chapterlist.ccbi"): the
// page's background, the chapter title, the dungeon rows (first dungeon at
// the top) and the perfect-clear reward box below them. It runs the campaign
// battle road: snapshot before the fight, the plot before a first try, 10206,
// and on 10207 attempts, best scores, progress and the prompts that follow
// (queued in the global modal queue, shown through goMessageShow). It also
// sends sweeps (10214/10215) and the perfect-clear reward request
// (10208/10209). Registered for 10207 from construction to destruction, for
// 10209 and 10215 only while a request waits. Main thread only.
class JN_LayerChapterWnd : public JN_FunctionMainWnd, public engine::extension::CCTableViewDataSource {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_main_chapterlist.ccbi";
    /// The tutorial blocking entry this window holds while prompts show.
    static constexpr const char* kBlockingName = "JN_LayerChapterWnd";
    /// Z-order of the plot player on the running scene.
    static constexpr int kPlotZOrder = 20;
    /// Z-order of the sweep result window on the running scene.
    static constexpr int kSweepZOrder = 5;
    /// Waiting-indicator limits, in seconds.
    static constexpr float kBattleWait = 20.0f;
    static constexpr float kRequestWait = 15.0f;

    JN_LayerChapterWnd();
    ~JN_LayerChapterWnd() override;

    /// Keeps (retains) `source` when it is a JN_ChapterInterface; false otherwise.
    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
    bool init() override;
    /// Background, title and the dungeon rows from the chapter's files.
    void initConfigure();
    /// One dungeon from a "Dungeon" element (attributes by name); false for a null node.
    bool initDungeonData(QD_DungeonData* dungeon, QD_XmlNode* node);
    /// Best score, attempts left and openness from the battle info and progress.
    void updateDungeonData(QD_DungeonData* dungeon);
    JN_DungeonInfo* getDungeonInfoById(uint16_t dungeonId) const;
    QD_DungeonData* queryDungeonDataById(uint16_t dungeonId) const;
    /// The player has moved on past this chapter.
    bool hasPassed() const;

    engine::CCSize cellSizeForTable(engine::extension::CCTableView* table) override;
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int idx) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView* table) override;

    void onEnter() override;
    void onResetWnd() override;
    bool getShowRoleInfoPanel() const override { return true; }
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;

    /// Queues the unlock pop-ups when the role level moved since the last look.
    void checkLevelUp();
    /// Shows the next queued window (holding the tutorial's blocking entry),
    /// or clears the entry when the queue is empty. The prompts' callback.
    void goMessageShow(engine::CCObject* sender = nullptr);
    /// goMessageShow's work; it needs no window.
    static void showNextPrompt();
    /// Back to the chapter page window, on this chapter's difficulty and page.
    void onCloseClicked(engine::CCObject* sender);
    /// A dungeon row's battle press: snapshot, plot before a first try, 10206.
    void onBattleClicked(engine::CCObject* dungeon);
    /// Plays the dungeon's plot of `moment` before the battle request; 0 without one.
    int playPlot(int dungeonId, int moment);
    /// The story player of the dungeon's plot of `moment`, or null.
    JN_LayerStoryPlayer* tryCreateStoryPlayer(int dungeonId, int moment);
    /// 10206 for the current dungeon, waiting 20 s, tutorial paused.
    void requestBattle(engine::CCObject* sender = nullptr);
    /// A confirmed sweep of `dungeon`: 10214.
    void onSweepClicked(engine::CCObject* dungeon);
    /// The perfect-clear reward request (from the prompt and the reward box).
    void onGetRewardClicked(engine::CCObject* sender = nullptr);
    /// 10208 with the chapter id.
    void cs_battle_perfect_reward();
    /// The next-chapter prompt's button.
    void onNextClick(engine::CCObject* sender = nullptr);
    /// The perfect-clear rewards as a several-rewards pop-up at the head of the queue.
    void showReward();

    void onMsgDeliver(int messageId, SerBuffer* buffer) override;
    /// 10207: the fight, then attempts, scores, progress and prompts.
    void sc_battle_challenge(SerBuffer* buffer);
    /// 10209: the perfect-clear reward's answer.
    void sc_battlt_perfect_reward(SerBuffer* buffer);
    /// 10215: the sweep's answer.
    void sc_battle_dungeon_raids(SerBuffer* buffer);
    /// Fills `reward` from one sweep entry; false when the entry ends early.
    static bool onSetReward(p_reward* reward, SerBuffer* buffer);

    JN_ChapterInterface* getChapterInterface() const { return m_pInterface; }
    /// The chapter's dungeons (QD_DungeonData) in file order; owned.
    engine::CCArray* getDungeonArray() const { return m_pDungeonArray; }
    engine::extension::CCTableView* getTable() const { return m_pTable; }
    JN_NodeChapterReward* getRewardNode() const { return m_pRewardNode; }
    engine::CCSprite* getBackground() const { return sp_bg; }
    engine::CCLabelTTF* getTitle() const { return ttf_chaptername; }
    engine::CCNode* getContainer() const { return node_container; }
    engine::CCSize getCellSize() const { return m_cellSize; }
    uint16_t getCurrentDungeonId() const { return m_nCurrentDungeonId; }
    QD_DungeonData* getCurrentDungeon() const { return m_pCurrentDungeon; }
    bool getPerfectRewarded() const { return m_bPerfectRewarded != 0; }
    bool getChapterComplete() const { return m_bChapterComplete != 0; }
    int getPreLevel() const { return m_nPreLevel; }

private:
    /// Snapshot of the role's state before a fight or sweep.
    void takeSnapshot();
    /// Scrolls the table to the first unscored dungeon (or keeps the offset).
    void scrollToNextDungeon();
    /// The perfect-clear and next-chapter prompts of a cleared chapter.
    void queueChapterClearedPrompts(JN_ChapterProgress* progress);

    JN_ChapterInterface* m_pInterface = nullptr;  // retained: the configuration's cache may go first
    engine::CCSprite* sp_bg = nullptr;
    engine::CCLabelTTF* ttf_chaptername = nullptr;
    engine::CCNode* node_container = nullptr;
    engine::extension::CCTableView* m_pTable = nullptr;  // retained
    engine::CCSize m_cellSize;
    std::string m_bgFrameName;
    engine::CCArray* m_pDungeonArray = nullptr;  // retained
    JN_NodeChapterReward* m_pRewardNode = nullptr;  // retained

    int m_nPreLevel = 0;
    int m_nSnapLevel = 0;
    int m_nSnapExp = 0;
    int m_nSnapEnergy = 0;
    int m_nSnapDiscovery = 0;
    int m_nSnapBestScore = 0;
    uint8_t m_bPerfectRewarded = 0;
    uint8_t m_bChapterComplete = 0;
    uint16_t m_nCurrentDungeonId = 0;
    QD_DungeonData* m_pCurrentDungeon = nullptr;  // not owned: an element of the dungeon array
};
