#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCMenuItemImage;
class CCSpriteFrame;
namespace extension {
class CCControlButton;
class CCScale9Sprite;
}  // namespace extension
}  // namespace engine
struct SerBuffer;
class QD_LayerOnesReport;
class QD_OnesRec;

// The championship's finals window ("ccbfiles/gui_main_kingsever.ccbi"): the
// eight-player bracket of the sky or the earth list with its lines and heads,
// the stage with its countdown, the player's support, the replay buttons of
// the matches played and at the end the champion. Two tabs ask for the other
// list's state. Its buttons open the preliminary and final-eight reports, the
// support window, the guess results of the emperor tournament and the help.
// A state before the finals has the hub rebuilt so that the sign-up window
// takes its place.
//
// The bracket's fight slots and heads keep the records they show (retained):
// every state reply replaces the records. Only the newest finals window sends
// the leave request when it goes. Main thread only.
class QD_LayerOnesFight : public QD_LayerWindow,
                          public engine::extension::CCBMemberVariableAssigner,
                          public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_main_kingsever.ccbi";
    static constexpr float kFirstTickSeconds = 0.8f;
    static constexpr float kTickSeconds = 1.0f;
    static constexpr int kPlaces = 8;
    /// Fight slots in replay-button order: four quarter-finals, two semi-finals, the final.
    static constexpr int kSlots = 7;

    /// Finals windows made so far; a window remembers its number.
    static int LayerId;

    /// Null when the layout cannot be read.
    static QD_LayerOnesFight* create();
    QD_LayerOnesFight();
    ~QD_LayerOnesFight() override;

    bool init() override;
    void onResetWnd() override;
    void onEnter() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    virtual uint8_t getType() const { return m_nType; }
    virtual void setType(uint8_t type) { m_nType = type; }

    void onServerMsgRecv(engine::CCNode* sender, void* response);
    /// The countdown step (every 0.8 s, every 1.0 s after a state reply).
    void tickTime(float dt);
    /// The waiting indicator and the state of the list shown.
    void onRequestInfo();
    /// Forgets the open report window when it is `report` (any when null).
    void removeReport(QD_LayerOnesReport* report = nullptr);

    void onCloseLiveClick(engine::CCObject*) {}
    /// Back to the world menu.
    void onCloseClick(engine::CCObject* sender);
    void onSkyClick(engine::CCObject* sender);
    void onEarthClick(engine::CCObject* sender);
    void onDetailClick(engine::CCObject* sender, unsigned int event);
    void onBetResultClick(engine::CCObject* sender, unsigned int event);
    void onPreClick(engine::CCObject* sender, unsigned int event);
    void onPriceClick(engine::CCObject* sender, unsigned int event);
    void onEightClick(engine::CCObject* sender, unsigned int event);
    /// The game list of fight slot S (0 to 6).
    template <int S>
    void onReplayClick(engine::CCObject*, unsigned int)
    {
        openSlot(S);
    }

    engine::CCLabelTTF* getTimeCount() const { return m_pTimeCount; }
    engine::CCLabelTTF* getRoundLabel() const { return m_pRound; }
    engine::CCLabelTTF* getBetRole() const { return m_pBetRole; }
    engine::CCLabelTTF* getBetCoin() const { return m_pBetCoin; }
    engine::CCLabelTTF* getTitle() const { return m_pTitle; }
    engine::CCLabelTTF* getDes() const { return m_pDes; }
    engine::CCLabelTTF* getEmperorName() const { return m_pEmperorName; }
    engine::CCNode* getEmperorHolder() const { return m_pNodeEmperor; }
    engine::extension::CCScale9Sprite* getLine(int place) const { return m_pLine[place - 1]; }
    engine::extension::CCScale9Sprite* getLine2(int pair) const { return m_pLine2[pair - 1]; }
    engine::extension::CCScale9Sprite* getLine3(int half) const { return m_pLine3[half - 1]; }
    engine::CCNode* getPlace(int place) const { return m_pNode[place - 1]; }
    engine::extension::CCControlButton* getReplayButton(int slot) const { return m_pReplayBt[slot]; }
    QD_OnesRec* getSlot(int slot) const { return m_pSlots[slot]; }
    engine::CCMenuItemImage* getSkyTab() const { return m_pSkyButton; }
    engine::CCMenuItemImage* getEarthTab() const { return m_pEarthButton; }
    /// The tab looks: 0 sky selected, 1 earth selected, 2 sky normal, 3 earth normal.
    engine::CCSpriteFrame* getTabFrame(int i) const { return m_pFrames[i]; }
    QD_LayerOnesReport* getReport() const { return m_pReport; }

private:
    void openSlot(int slot);
    void setSlot(int slot, QD_OnesRec* fight);
    void buildBracket();
    void sc_cross_history(SerBuffer* buffer);
    void sc_cross_price_list(SerBuffer* buffer);
    void sc_guess_list(SerBuffer* buffer);
    void onStateReply();
    void rebuildOnEnter(float dt);
    void askWithWait();

    engine::CCLabelTTF* m_pTimeCount = nullptr;  // retained
    engine::CCLabelTTF* m_pRound = nullptr;      // retained
    engine::CCLabelTTF* m_pBetRole = nullptr;    // retained
    engine::CCLabelTTF* m_pBetCoin = nullptr;    // retained
    engine::extension::CCScale9Sprite* m_pLine[kPlaces] = {};  // retained
    engine::extension::CCScale9Sprite* m_pLine2[4] = {};       // retained
    engine::extension::CCScale9Sprite* m_pLine3[2] = {};       // retained
    engine::CCNode* m_pNode[kPlaces] = {};                     // retained
    QD_OnesRec* m_pSlots[kSlots] = {};                         // retained
    engine::CCNode* m_pNodeEmperor = nullptr;                  // retained
    engine::CCLabelTTF* m_pEmperorName = nullptr;              // retained
    engine::extension::CCControlButton* m_pReplayBt[kSlots] = {};  // retained
    engine::CCNode* m_pNodeGoing = nullptr;                    // retained
    engine::CCLabelTTF* m_pDes = nullptr;                      // retained
    int m_nLayerId = 0;
    engine::CCNode* m_pNodeClose = nullptr;                    // retained
    engine::CCLabelTTF* m_pTitle = nullptr;                    // retained
    engine::CCMenuItemImage* m_pSkyButton = nullptr;           // retained
    engine::CCMenuItemImage* m_pEarthButton = nullptr;         // retained
    engine::CCSpriteFrame* m_pFrames[4] = {};                  // retained
    QD_LayerOnesReport* m_pReport = nullptr;                   // not owned; clears itself
    uint8_t m_nType = 0;
    /// A state before the finals came while no main scene ran: the hub is
    /// rebuilt on entering.
    bool m_bRebuildOnEnter = false;
};
