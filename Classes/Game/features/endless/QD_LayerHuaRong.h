#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "features/endless/detail/HuarongRankPanel.h"
#include "ui/frame/CCFunctionWnd.h"

namespace engine {
class CCLabelTTF;
class CCSprite;
namespace extension {
class CCControlButton;
}
}  // namespace engine
class JN_AbssyInterface;
class QD_EventData2;
struct SerBuffer;

// The endless dungeon's lobby ("ccbfiles/gui_main_huarong.ccbi"), the window
// of function 203: before the opening it counts down and asks for the
// dungeon's state when the time comes; once open it shows the lives left, the
// stage of the run in progress and the player's star level, starts or
// continues a run (the lobby then gives way to the dungeon node), and opens
// the rank panel and the description. The boss-event store has applied every
// dungeon reply to the record before the lobby handles it: the lobby reads
// the record. Main thread only.
class QD_LayerHuaRong : public NSGameFunction::CCFunctionWnd,
                        public engine::extension::CCBMemberVariableAssigner,
                        public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_main_huarong.ccbi";
    static constexpr const char* kDetailLayout = "ccbfiles/gui_huarong_des.ccbi";
    /// Replies the lobby handles while it exists.
    static constexpr uint16_t kReplies[] = {11302, 11303, 11314, 11312, 11305, 11341, 11306};

    QD_LayerHuaRong();
    ~QD_LayerHuaRong() override;

    /// Keeps only the dungeon's interface.
    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
    /// Reads the layout, takes the record and refreshes.
    bool init() override;
    void onResetWnd() override;
    /// The countdown's tick: at zero it stops and asks for the state.
    void tickCount(float dt);
    void onMsgDeliver(int messageId, SerBuffer* buffer) override;

    /// 11301: the dungeon's state.
    void cs_huarong_info();
    /// 11304: start a run.
    void cs_hron_info_on();
    /// 11305: the run is on; the dungeon node takes the lobby's place.
    void sc_hron_info_on();
    void sc_hron_info_on_fail(SerBuffer* buffer);
    void sc_hron_stop(SerBuffer* buffer);

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    void onRankClick(engine::CCObject* sender);
    void onCloseClick(engine::CCObject* sender);
    void onDetailClick(engine::CCObject* sender);
    void onDetailCloseClick(engine::CCObject* sender);
    void onBattleClick(engine::CCObject* sender, unsigned int event);
    void onStarOneListClick(engine::CCObject* sender);
    void onStarTowListClick(engine::CCObject* sender);
    void onStarThreeListClick(engine::CCObject* sender);
    void onStarFourListClick(engine::CCObject* sender);
    void onYesTayMenu(engine::CCObject* sender);
    void onTodayClick(engine::CCObject* sender);
    void onRankCloseClick(engine::CCObject* sender);
    void onRankCloseControl(engine::CCObject* sender, unsigned int event);
    /// The end box's button: leaves through the world map.
    void onStopConfirm(engine::CCObject* sender);

    boss_detail::HuarongRankPanel& rankPanel() { return m_rank; }
    engine::CCNode* detailPanel() const { return m_pDetail; }
    bool isStopped() const { return m_bStop; }
    bool isCounting() const { return m_bCounting; }
    engine::CCNode* notActive() const { return m_pNotActive; }
    engine::CCNode* nodeActive() const { return m_pNodeActive; }
    engine::CCLabelTTF* timeStart() const { return m_pTimeStart; }
    engine::CCLabelTTF* lives() const { return m_pNowTotalDamage; }
    engine::CCLabelTTF* stage() const { return m_pNowRank; }
    engine::CCSprite* star(int i) const { return m_stars[i]; }
    engine::extension::CCControlButton* next() const { return m_pNext; }
    engine::extension::CCControlButton* nextGoOn() const { return m_pNextGoOn; }
    engine::CCNode* normal() const { return m_pNormal; }
    engine::CCLabelTTF* goOnNote() const { return m_pTTFGoOn; }

private:
    void registerReplies(bool on);
    void stopCount();

    JN_AbssyInterface* m_pInterface = nullptr;  // held by the base (holdDataSource)
    QD_EventData2* m_pRecord = nullptr;  // retained: a reconnect may drop the store before the old scene goes
    boss_detail::HuarongRankPanel m_rank;
    engine::CCNode* m_pDetail = nullptr;
    bool m_bStop = false;
    bool m_bCounting = false;

    engine::CCNode* m_pNotActive = nullptr;
    engine::CCLabelTTF* m_pTimeStart = nullptr;
    engine::CCNode* m_pNodeActive = nullptr;
    engine::CCLabelTTF* m_pNowTotalDamage = nullptr;
    engine::CCLabelTTF* m_pNowRank = nullptr;
    engine::CCSprite* m_stars[4] = {};
    engine::extension::CCControlButton* m_pNext = nullptr;
    engine::extension::CCControlButton* m_pNextGoOn = nullptr;
    engine::CCNode* m_pNormal = nullptr;
    engine::CCLabelTTF* m_pTTFGoOn = nullptr;
    engine::CCNode* m_pNodeGoOn = nullptr;
};
