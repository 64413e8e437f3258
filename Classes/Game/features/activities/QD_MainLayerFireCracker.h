#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCSprite;
namespace extension {
class CCControlButton;
}
}  // namespace engine
class CStatusButton;
class QD_LayerAllEvent;
struct SerBuffer;

// The firecracker event's page on the events screen ("ccbfiles/obj_event_fire1.ccbi"):
// the time left, the price of one set-off, the server's and the player's
// set-off counts, a bar over three discount tiers with a lamp per tier, the
// gold returned, and the buttons to set off once or ten times, to open the
// rank list and the rules, and to claim the reward in the reward period.
// The store (QD_FireCrackerManager) has read each reply before the panel.
class QD_MainLayerFireCracker : public QD_LayerWindow,
                                public engine::extension::CCBMemberVariableAssigner,
                                public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_event_fire1.ccbi";
    static constexpr uint16_t kReplies[] = {13102, 13104, 13107, 13112};
    static constexpr uint16_t kRankReply = 13109;
    static constexpr int kTiers = 3;

    static QD_MainLayerFireCracker* create();
    QD_MainLayerFireCracker();
    ~QD_MainLayerFireCracker() override;
    bool init() override;
    void onResetWnd() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    void updateTime(float dt);
    void updateSetoffNumber();
    void updatePrice();
    void updateDiscount();
    void onSetOffClicked(engine::CCObject* sender);
    void onSetOffTenTimesClicked(engine::CCObject* sender);
    void onRankbarClick(engine::CCObject* sender, unsigned int event);
    void onRuleViewClick(engine::CCObject* sender, unsigned int event);
    void onGetRewardClicked(engine::CCObject* sender, unsigned int event);
    void onServerMsgRecv(engine::CCNode* sender, void* response);

    /// Bound members by name.
    engine::CCNode* member(const char* name) const;
    engine::CCSprite* getProgressBar() const { return progress_bar; }
    /// The events screen this panel is a page of, or null.
    QD_LayerAllEvent* eventsScreen() const;

private:
    void readSetoff(SerBuffer* buf);
    void readReward(SerBuffer* buf);
    void onClosed();

    engine::CCLabelTTF* label_server_setoff_times = nullptr;
    engine::CCLabelTTF* self_setoff_times = nullptr;
    engine::CCLabelTTF* return_gold = nullptr;
    engine::CCNode* sprite_firecracker = nullptr;
    engine::CCNode* node_current_price = nullptr;
    engine::CCNode* node_original_price = nullptr;
    engine::CCLabelTTF* label_current_price = nullptr;
    engine::CCLabelTTF* label_original_price = nullptr;
    engine::CCSprite* price_underline = nullptr;
    engine::CCNode* price_cost_node = nullptr;
    engine::CCLabelTTF* label_time_left = nullptr;
    engine::CCLabelTTF* time_desc = nullptr;
    engine::CCNode* node_get_reward = nullptr;
    engine::CCSprite* progress_bar = nullptr;
    engine::extension::CCControlButton* ger_reward_btn = nullptr;
    engine::CCLabelTTF* m_pDiscounts[kTiers] = {};
    engine::CCLabelTTF* m_pCounts[kTiers] = {};
    engine::CCNode* m_pOpenLamps[kTiers] = {};
    engine::CCNode* m_pCloseLamps[kTiers] = {};
    CStatusButton* m_pLamps[kTiers] = {};
    bool m_bRankRegistered = false;
};
