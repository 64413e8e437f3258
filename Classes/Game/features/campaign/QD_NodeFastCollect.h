#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
namespace extension {
class CCControlButton;
}
}  // namespace engine
class QD_ExplorerData;
struct SerBuffer;

// The collect panel of a levy (type 4) or treasure hunt (type 5) encounter:
// counts down to the collect time and then sends one collect request by
// itself, offers to force the collection at once with the encounter's item,
// badges or diamonds, and lets the player give the encounter up when its
// template allows it. It lives on the exploration container's stack and
// leaves it (popLayer) after a collection, a give-up or "gameBack", marking
// the exploration window dirty. Main thread only.
class QD_NodeFastCollect : public QD_LayerWindow,
                           public engine::extension::CCBMemberVariableAssigner,
                           public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayoutLevy = "ccbfiles/gui_useitem_fastcollect.ccbi";
    static constexpr const char* kLayoutTreasure = "ccbfiles/gui_useitem_fastcollect2.ccbi";
    /// Force-collect items of a levy and of a treasure hunt.
    static constexpr uint16_t kLevyItem = 21108;
    static constexpr uint16_t kTreasureItem = 21109;

    /// The panel of the active encounter `chapterId`; null (after showing
    /// "此探险已经删除" for 3 s) when the encounter is not active.
    static QD_NodeFastCollect* create(int chapterId);
    QD_NodeFastCollect();
    ~QD_NodeFastCollect() override;

    using QD_LayerWindow::init;
    virtual bool init(int chapterId);

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    /// One-second countdown to the collect time; at 0 one collect request.
    /// (Named apart from the window base's per-frame tick, which must keep
    /// running for the deferred refresh.)
    void tickCollect(float dt);

    void gameBack(engine::CCObject* sender, unsigned int event);
    void onUserType1Click(engine::CCObject* sender, unsigned int event);
    void onUserType2Click(engine::CCObject* sender, unsigned int event);
    void onUserType3Click(engine::CCObject* sender, unsigned int event);
    void onGiveupClick(engine::CCObject* sender, unsigned int event);
    void onGiveUpGo(engine::CCObject* sender);

    /// 10514 {uint16 chapter} under the waiting indicator " " (600 s).
    void cs_explore_collect(int chapterId);
    /// 10516 {uint16 chapter, uint8 kind}.
    void cs_explore_force_collect(int chapterId, uint8_t kind);
    void onServerMsgRecv(engine::CCNode* node, void* response);

    int getChapterID() const { return m_nChapterID; }
    /// Whether payment kind 1..3 is affordable (computed once by init).
    bool canPay(int kind) const { return kind >= 1 && kind <= 3 && m_bCanPay[kind - 1]; }
    engine::CCLabelTTF* getTimeTick() const { return m_pTimeTick; }
    engine::CCLabelTTF* getCoin() const { return m_pCoin; }
    engine::CCLabelTTF* getCostLabel(int kind) const;
    engine::CCLabelTTF* getOwnLabel(int kind) const;
    engine::CCNode* getItemNode(int kind) const;
    engine::extension::CCControlButton* getGiveupButton() const { return m_pBtGiveup; }

private:
    void sc_explore_collect(SerBuffer* buffer);
    void sc_explore_force_collect(SerBuffer* buffer);
    void sc_explore_giveup_encounter(SerBuffer* buffer);
    /// A collection went through: the record leaves the active list, the
    /// levy toast or the treasure hunt's pop-up, and the panel leaves.
    void collected(uint16_t chapterId);
    /// Leaves the container's stack and marks the exploration window dirty.
    void leave();
    /// Forces the collection paying with `kind` (1 item, 2 badges, 3 diamonds)
    /// when the encounter is still active and the role can pay; otherwise says why.
    void forceCollect(uint8_t kind);
    bool isLevy() const;

    int m_nChapterID = 0;
    engine::CCNode* m_pItemType[3] = {};        // retained
    engine::CCLabelTTF* m_pCostType[3] = {};    // retained
    engine::CCLabelTTF* m_pOwnType[3] = {};     // retained
    bool m_bCanPay[3] = {};
    engine::CCLabelTTF* m_pTimeTick = nullptr;  // retained
    QD_ExplorerData* m_pRecord = nullptr;       // retained template record
    engine::CCLabelTTF* m_pCoin = nullptr;      // retained
    engine::extension::CCControlButton* m_pBtGiveup = nullptr;  // retained
    bool m_bCounting = false;  // the countdown runs until its one collect request
};
