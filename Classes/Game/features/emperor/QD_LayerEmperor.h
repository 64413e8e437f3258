#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCArray;
class CCLabelTTF;
namespace extension {
class CCControlButton;
class CCScale9Sprite;
}  // namespace extension
}  // namespace engine
struct SerBuffer;

// The emperor tournament's page in the PVP hub ("ccbfiles/gui_main_kingup.ccbi"):
// the eight-player bracket with a head per player, the lines of how far each
// came and the champion, the stage and game, a countdown, the player's guess,
// and per match position a replay and a bet button. While the server
// broadcasts a stage a live panel lists each fight as it arrives; after the
// broadcast it closes by itself a minute later (or when closed) and the
// state is asked again. Opens the bet window, the guess list, the replay list
// and the help window in its own place.
//
// Only the newest page sends the leave request when it goes. Main thread only.
class QD_LayerEmperor : public QD_LayerWindow,
                        public engine::extension::CCBMemberVariableAssigner,
                        public engine::extension::CCBSelectorResolver,
                        public engine::extension::CCTableViewDataSource,
                        public engine::extension::CCTableViewDelegate {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_main_kingup.ccbi";
    static constexpr float kTickSeconds = 0.8f;
    /// Seconds after the broadcast's end before the live panel closes itself.
    static constexpr float kLiveCloseSeconds = 60.0f;
    static constexpr int kLiveCloseTag = 2;
    /// While the state asked after the tournament's end is refused, it is
    /// asked again at most this often.
    static constexpr float kReaskSeconds = 5.0f;
    static constexpr int kPlaces = 8;
    static constexpr int kPositions = 7;
    /// Betting closes at this local hour of its day.
    static constexpr int kBetCloseHour = 20;

    /// Pages built so far; a page remembers its number.
    static int LayerId;

    /// Null when the layout cannot be read.
    static QD_LayerEmperor* create();
    QD_LayerEmperor();
    ~QD_LayerEmperor() override;

    bool init() override;
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    void tableCellTouched(engine::extension::CCTableView*, engine::extension::CCTableViewCell*) override {}
    engine::CCSize cellSizeForTable(engine::extension::CCTableView*) override { return m_liveCellSize; }
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int idx) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView*) override { return m_nLiveShownCount; }
    void scrollViewDidScroll(engine::extension::CCScrollView*) override {}
    void scrollViewDidZoom(engine::extension::CCScrollView*) override {}
    /// A cell leaving the view drops its row, so a reveal still running on it
    /// stops instead of outliving the table.
    void tableCellWillRecycle(engine::extension::CCTableView* table, engine::extension::CCTableViewCell* cell) override;

    /// The countdown step (every 0.8 s).
    void tickTime(float dt);
    /// Closes the live panel and asks for the state.
    void onLiveOver();
    void onCloseLiveClick(engine::CCObject* sender);
    /// Back to the world menu.
    void onCloseClick(engine::CCObject* sender);
    void onDetailClick(engine::CCObject* sender, unsigned int event);
    void onBetResultClick(engine::CCObject* sender, unsigned int event);
    /// The replay list of position P.
    template <int P>
    void onReplayClick(engine::CCObject*, unsigned int)
    {
        openReplays(P);
    }
    /// The bet offer of position P.
    template <int P>
    void onBetClick(engine::CCObject*, unsigned int)
    {
        askOffer(P);
    }
    void onServerMsgRecv(engine::CCNode* sender, void* response);

    engine::CCLabelTTF* getTimeCount() const { return m_pTimeCount; }
    engine::CCLabelTTF* getRoundLabel() const { return m_pRound; }
    engine::CCLabelTTF* getBetRole() const { return m_pBetRole; }
    engine::CCLabelTTF* getBetCoin() const { return m_pBetCoin; }
    engine::CCLabelTTF* getEmperorName() const { return m_pEmperorName; }
    engine::extension::CCScale9Sprite* getLine(int place) const { return m_pLine[place - 1]; }
    engine::extension::CCScale9Sprite* getLine2(int pair) const { return m_pLine2[pair - 1]; }
    engine::extension::CCScale9Sprite* getLine3(int half) const { return m_pLine3[half - 1]; }
    engine::CCNode* getHolder(int place) const { return m_pNode[place - 1]; }
    engine::CCNode* getEmperorHolder() const { return m_pNodeEmperor; }
    engine::extension::CCControlButton* getReplayButton(int pos) const { return m_pReplayBt[pos - 1]; }
    engine::extension::CCControlButton* getBetButton(int pos) const { return m_pBetBt[pos - 1]; }
    engine::CCNode* getLivePanel() const { return m_pNodeLive; }
    engine::CCNode* getLiveClose() const { return m_pNodeClose; }
    engine::CCArray* getLiveList() const { return m_pLiveList; }
    engine::extension::CCTableView* getLiveTable() const { return m_pLiveTable; }
    int getInstanceId() const { return m_nInstanceId; }

private:
    void openReplays(uint8_t pos);
    void askOffer(uint8_t pos);
    /// Shows the bet buttons of the weekday when a guess may be placed and
    /// the local hour of the server time is before 20; never hides one.
    void showBetButtonsOfToday();
    void hideBetButtons();
    void sc_emperor_broadcast_fightinfo(SerBuffer* buffer);
    void sc_emperor_replay(SerBuffer* buffer);
    void sc_emperor_get_bet_info(SerBuffer* buffer);
    void sc_emperor_bet_info(SerBuffer* buffer);
    void onBroadcastOver();
    /// Reloads the live table, keeping the reader's place while rows are added.
    void onRestLive();
    void clearLive();
    int64_t secondsLeft() const;

    engine::CCLabelTTF* m_pTimeCount = nullptr;     // retained
    engine::CCLabelTTF* m_pRound = nullptr;         // retained
    engine::CCLabelTTF* m_pBetRole = nullptr;       // retained
    engine::CCLabelTTF* m_pBetCoin = nullptr;       // retained
    engine::extension::CCScale9Sprite* m_pLine[kPlaces] = {};   // retained
    engine::extension::CCScale9Sprite* m_pLine2[4] = {};        // retained
    engine::extension::CCScale9Sprite* m_pLine3[2] = {};        // retained
    engine::CCNode* m_pNode[kPlaces] = {};          // retained
    engine::CCNode* m_pNodeEmperor = nullptr;       // retained
    engine::CCLabelTTF* m_pEmperorName = nullptr;   // retained
    engine::extension::CCControlButton* m_pReplayBt[kPositions] = {};  // retained
    engine::extension::CCControlButton* m_pBetBt[kPositions] = {};     // retained
    engine::CCNode* m_pNodeGoing = nullptr;         // retained
    engine::CCNode* m_pNodeLive = nullptr;          // retained
    engine::CCNode* m_pNodeClose = nullptr;         // retained

    engine::CCArray* m_pLiveList = nullptr;                  // owned while a broadcast shows
    engine::extension::CCTableView* m_pLiveTable = nullptr;  // a child of m_pNodeGoing
    engine::CCSize m_liveCellSize;
    unsigned int m_nLiveShownCount = 0;
    int m_nInstanceId = 0;
    /// Seconds since the state was last asked because the tournament was over.
    float m_fSinceReask = kReaskSeconds;
};
