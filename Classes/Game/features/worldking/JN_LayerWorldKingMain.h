#pragma once

#include <string>

#include "ui/frame/JN_FunctionMainWnd.h"

namespace engine {
class CCLabelTTF;
class CCMenuItemImage;
class CCNode;
namespace extension {
class CCControlButton;
}
}  // namespace engine

class JN_LayerWorldKingRank;
class JN_LayerWorldKingRecord;
class JN_NodeWorldKingFighter;
class JN_WorldKingFighter;
class JN_WorldKingInfo;
class JN_WorldKingInterface;
class QD_DataPVPRank;
struct SerBuffer;

/// The pages of the battlefield window; kWorldKingNoPage until the first change.
enum EWorldKingPage {
    kWorldKingLadderPage = 0,
    kWorldKingRankPage = 1,
    kWorldKingRecordPage = 2,
    kWorldKingSelfRecordPage = 3,
    kWorldKingNoPage = 4
};

// The World King battlefield ("ccbfiles/gui_main_worldking.ccbi"), in the main
// scene's content slot: the ladder of six fighters (or the event's top five),
// the kill rankings, the global and own records, with the event's countdowns,
// the tactical reset, the attempt purchase, the odd/even guess and the rules.
// A ladder cell's attack goes out from here (13619); the answer (13620) is read
// here into the fight, the rank change and the new ladder, and starts the
// battle, whose end shows the World King result window.
class JN_LayerWorldKingMain : public JN_FunctionMainWnd {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_main_worldking.ccbi";
    static constexpr const char* kBattleMap = "pic_map/pic_map_7.pvr.ccz";
    static constexpr int kCells = 6;
    static constexpr int kPages = 4;
    /// Rows a ranking page asks for, and the step of its paging.
    static constexpr int kRankRows = 10;
    /// Rows a record page asks for.
    static constexpr int kRecordRows = 20;
    /// Seconds the rankings' waiting indicator stays at most.
    static constexpr float kRankWaitSeconds = 5.0f;
    /// The answers and pushes the window registers for, in registration order.
    static const int kReplies[12];

    JN_LayerWorldKingMain();
    /// Tells the server the player left the battlefield (13635).
    ~JN_LayerWorldKingMain() override;
    JN_LayerWorldKingMain(const JN_LayerWorldKingMain&) = delete;
    JN_LayerWorldKingMain& operator=(const JN_LayerWorldKingMain&) = delete;

    /// Battlefield number, attempts, the new-record badge and what only a
    /// signed-up player sees; the countdowns at once.
    void onResetWnd() override;
    /// The countdowns, once a second against the server clock.
    void tick(float dt) override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
    using QD_LayerWindow::init;
    /// The layout, the six hidden cells and page 0; false when the layout
    /// cannot be read or no info is given.
    virtual bool init(JN_WorldKingInfo* info);
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    void onMsgDeliver(int messageId, SerBuffer* buffer) override;

    /// An autoreleased cell over the interface, or null.
    JN_NodeWorldKingFighter* createFighter(JN_WorldKingFighter* fighter);
    /// One hidden, empty cell in each of the six places.
    void createFighters();
    /// Shows page `page` (0 to 3) and asks for its contents; a value above 3
    /// only resets the tabs and containers.
    void changePage(int page);
    void goFighterPage();
    void goRankPage();
    void goRecordPage();
    void goSelfRecordPage();
    /// The ladder (or the top five) into the cells, in order.
    void upFighters();

    /// Keeps `target`'s fields as the fighter attacked and sends 13619
    /// {u32 role id, u16 rank}. The cell has shown the waiting indicator.
    void AlienFight(QD_DataPVPRank* target);
    /// 13618: the tactical reset's answer.
    void sc_alien_reset(SerBuffer* buffer);
    /// 13620: the fight answer; a fight starts the battle scene.
    void sc_alien_fight(SerBuffer* buffer);
    /// 13641: the attempt purchase's answer.
    void sc_alien_buy_times(SerBuffer* buffer);

    void onPage0Clicked(engine::CCObject* sender);
    void onPage1Clicked(engine::CCObject* sender);
    void onPage2Clicked(engine::CCObject* sender);
    void onPage3Clicked(engine::CCObject* sender);
    /// Back to the world menu (function 402).
    void onCloseClick(engine::CCObject* sender);
    void onRuleClicked(engine::CCObject* sender, unsigned int event);
    /// Flips between the ladder and the event's top five.
    void onTop5Clicked(engine::CCObject* sender, unsigned int event);
    /// The waiting indicator and 13613; the answer opens the guess window.
    void onGuessClicked(engine::CCObject* sender, unsigned int event);
    /// Refuses while the reset is cooling down; otherwise asks to top up or to confirm.
    void onResetClicked(engine::CCObject* sender, unsigned int event);
    void onLeftNextClicked(engine::CCObject* sender, unsigned int event);
    void onLeftPreClicked(engine::CCObject* sender, unsigned int event);
    void onRightNextClicked(engine::CCObject* sender, unsigned int event);
    void onRightPreClicked(engine::CCObject* sender, unsigned int event);
    /// Pushes the attempt purchase dialog; also called by a cell with no attempt left.
    void onBuyClicked(engine::CCObject* sender, unsigned int event);
    /// Sends the tactical reset (13617).
    void confirmReset(engine::CCObject* sender);

    int getPage() const { return m_nPage; }
    bool isTopFive() const { return m_bTopFive; }
    int getKillRankStart() const { return m_nKillRankStart; }
    int getContinuousRankStart() const { return m_nContinuousRankStart; }
    JN_NodeWorldKingFighter* getCell(int index) const;
    /// The fighter last attacked (all zero before the first attack).
    QD_DataPVPRank* getTarget() const { return m_pTarget; }
    const std::string& getTargetName() const { return m_sTargetName; }
    engine::CCMenuItemImage* getTab(int index) const;
    engine::CCLabelTTF* getSessionLabel() const { return m_pSessionttf; }
    engine::CCLabelTTF* getEndTimeLabel() const { return m_pEndTimettf; }
    engine::CCLabelTTF* getRestoreTimesLabel() const { return m_pRestoreTimesTtf; }
    engine::CCLabelTTF* getLeftTimesLabel() const { return m_pLeftTimesTtf; }
    engine::CCLabelTTF* getMailNumLabel() const { return m_pMailNum; }
    engine::CCNode* getMailNumBadge() const { return m_pNodeMailNum; }
    engine::extension::CCControlButton* getTopFiveButton() const { return m_pTopFiveBtn; }
    engine::extension::CCControlButton* getResetButton() const { return m_pResetBtn; }
    engine::extension::CCControlButton* getBuyButton() const { return m_pBuyBtn; }
    /// The rankings' previous-page buttons (kill count 0, streak 1).
    engine::extension::CCControlButton* getPreviousPageButton(int ranking) const
    {
        return ranking == 0 ? m_pLeftPreBtn : m_pRightPreBtn;
    }
    JN_LayerWorldKingRank* getRankWindow() const { return m_pRankWnd; }
    /// The global (0) or own (1) record page.
    JN_LayerWorldKingRecord* getRecordWindow(int type) const;

private:
    void showCountdowns();
    /// The rank page and the two record pages, sized to their containers.
    void createPages();
    /// `page` into `container` unless it already has a parent.
    static void attach(engine::CCNode* page, engine::CCNode* container);
    /// A ranking page answer: moves `start` by `step` when it carries rows.
    void pageAnswered(SerBuffer* buffer, int& start, int& step);
    /// A ranking's previous page is offered only past its first page.
    void showPreviousPageButtons();

    JN_WorldKingInfo* m_pInfo = nullptr;             // the interface's, not retained
    JN_WorldKingInterface* m_pInterface = nullptr;   // held by the window base
    JN_NodeWorldKingFighter* m_pCells[kCells] = {};  // children of the places
    JN_LayerWorldKingRank* m_pRankWnd = nullptr;      // retained
    JN_LayerWorldKingRecord* m_pRecordWnds[2] = {};   // retained: global, own
    QD_DataPVPRank* m_pTarget = nullptr;             // owned
    std::string m_sTargetName;
    int m_nPage = kWorldKingNoPage;
    int m_nKillRankStart = 0;
    int m_nContinuousRankStart = 0;
    int m_nKillRankStep = 0;
    int m_nContinuousRankStep = 0;
    bool m_bTopFive = false;
    float m_fElapsed = 0;

    engine::CCLabelTTF* m_pSessionttf = nullptr;              // retained
    engine::CCLabelTTF* m_pEndTimettf = nullptr;              // retained
    engine::CCLabelTTF* m_pEndTimeTitlettf = nullptr;         // retained
    engine::CCNode* m_pListContainer = nullptr;               // retained
    engine::CCMenuItemImage* m_pTabs[kPages] = {};            // retained ("shopBtn0" to "shopBtn3")
    engine::CCNode* m_pNodeMailNum = nullptr;                 // retained
    engine::CCLabelTTF* m_pMailNum = nullptr;                 // retained
    engine::CCNode* m_pFighterContainer = nullptr;            // retained
    engine::CCNode* m_pRecordContainer = nullptr;             // retained
    engine::CCNode* m_pNodePos[kCells] = {};                  // retained ("nodePos0" to "nodePos5")
    engine::CCNode* m_pNodeRank = nullptr;                    // retained
    engine::CCNode* m_pListContainerL = nullptr;              // retained
    engine::CCNode* m_pListContainerR = nullptr;              // retained
    engine::extension::CCControlButton* m_pTopFiveBtn = nullptr;  // retained
    engine::extension::CCControlButton* m_pResetBtn = nullptr;    // retained
    engine::extension::CCControlButton* m_pBuyBtn = nullptr;      // retained
    engine::extension::CCControlButton* m_pLeftPreBtn = nullptr;   // retained
    engine::extension::CCControlButton* m_pRightPreBtn = nullptr;  // retained
    engine::CCLabelTTF* m_pRestoreTimesTtf = nullptr;         // retained
    engine::CCLabelTTF* m_pLeftTimesTtf = nullptr;            // retained
    engine::CCLabelTTF* m_pRestoreTimesTtfD = nullptr;        // retained
    engine::CCLabelTTF* m_pLeftTimesTtfD = nullptr;           // retained
};
