#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "model/arena/QD_TreasureDelegate.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCMenuItemImage;
class CCSpriteFrame;
}  // namespace engine

// The treasure-robbing page of the PVP hub ("ccbfiles/gui_main_pvprp_2.ccbi"):
// the rob count with the countdown to the next, and the content area
// switching between the treasures (compose page) and the robbery reports
// (mail table 5). A treasure's button composes it, asks for the players
// holding a missing piece (whose panel then takes the tab's place), or offers
// to buy rob count. Main thread only.
class QD_TreasureRobTable : public QD_LayerWindow,
                            public engine::extension::CCBMemberVariableAssigner,
                            public engine::extension::CCBSelectorResolver,
                            public QD_TreasureDelegate {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_main_pvprp_2.ccbi";
    enum SubPage { kComposePage = 1, kReportPage = 2 };

    /// Null when it cannot be built.
    static QD_TreasureRobTable* create();
    /// The live tab, or null.
    static QD_TreasureRobTable* getCurrentInstance();
    /// The toast of a refused target request (10921), or null for codes
    /// that show nothing.
    static const char* targetFailureText(uint8_t code);

    QD_TreasureRobTable();
    ~QD_TreasureRobTable() override;
    bool init() override;
    void onEnter() override;
    void onResetWnd() override;

    void onControlButtonClicked(QD_NodeTreasureUint* slot) override;
    void cs_plunder_get_target_by_compose(unsigned short composeId, bool refresh) override;
    void sc_plunder_get_target_by_compose(SerBuffer* buffer) override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    /// After a rob fight reply: the slot clicked last recounts its pieces.
    void updateComposeItem() override;
    void OnClickRob(engine::CCObject* sender);
    void OnClickMail(engine::CCObject* sender);
    /// The band's close: the world menu (function 402).
    void onCloseClick(engine::CCObject* sender);
    /// Every second: the countdown to the next rob.
    void timeTick(float dt);
    void onServerMsgRecv(engine::CCNode* sender, void* response);

    int getSubPage() const { return m_nSubPage; }
    unsigned short getAskedComposeId() const { return m_nAskedComposeId; }
    QD_NodeTreasureUint* getKeptSlot() const { return m_pKeptSlot; }
    engine::CCNode* getContainer() const { return m_pContainer; }
    engine::CCMenuItemImage* getRobTab() const { return m_pTreasureRob; }
    engine::CCNode* getUnreadBadge() const { return m_pNodeMailNum; }
    engine::CCLabelTTF* getUnreadLabel() const { return m_pMailNum; }
    engine::CCLabelTTF* getRobCountLabel() const { return m_pRobCount; }
    engine::CCLabelTTF* getRecoveryLabel() const { return m_pRecovery; }

private:
    /// "%d/%d" of the rob count and its maximum.
    void refreshRobCount();
    /// The purchase box, the charge box or the toast of the day's limit.
    void offerRobCount();
    void listenForTargets(bool on);

    engine::CCLabelTTF* m_pMailNum = nullptr;           // retained
    engine::CCMenuItemImage* m_pRobMail = nullptr;      // retained
    engine::CCMenuItemImage* m_pTreasureRob = nullptr;  // retained
    engine::CCLabelTTF* m_pRestCount = nullptr;         // retained
    engine::CCNode* m_pContainer = nullptr;             // retained
    engine::CCNode* m_pNodeMailNum = nullptr;           // retained
    engine::CCLabelTTF* m_pRobCount = nullptr;          // retained
    engine::CCLabelTTF* m_pRecovery = nullptr;          // retained
    /// The two looks of each sub-page button, taken at init.
    engine::CCSpriteFrame* m_pMailSelected = nullptr;   // retained
    engine::CCSpriteFrame* m_pMailNormal = nullptr;     // retained
    engine::CCSpriteFrame* m_pRobSelected = nullptr;    // retained
    engine::CCSpriteFrame* m_pRobNormal = nullptr;      // retained
    QD_NodeTreasureUint* m_pKeptSlot = nullptr;         // retained
    int m_nSubPage = kReportPage;
    unsigned short m_nAskedComposeId = 0;
    bool m_bListeningForTargets = false;
};
