#pragma once

// What the tower raid's window and the lab raid's window share: one design,
// two message blocks. A raid window counts down to the opening, then shows
// the boss with its HP bar, the player's damage and rank, other players' hits
// floating over the boss, the inspiration bonus, the revive countdown after a
// fight and the auto-fight switch; it sends the fight, revive, inspiration and
// report requests and shows the summary when the raid stops. The boss-event
// manager has applied every message to the raid record before the window
// handles it: the window reads the record. Main thread only.

#include <cstdint>
#include <cstring>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "cocoa/CCObject.h"

namespace engine {
class CCLabelTTF;
class CCMenuItemImage;
class CCNode;
class CCProgressTimer;
class CCSprite;
class CCSpriteFrame;
namespace extension {
class CCBAnimationManager;
}
}  // namespace engine
class QD_EventData;
class QD_NodeHulaoDamage;
class QD_LayerWindow;
struct SerBuffer;

namespace boss_detail {

/// Reads a delivered reply's head: its id and the body after it.
bool readRaidReply(void* response, int& messageId, SerBuffer*& body);

/// What differs between the two raid windows.
struct RaidWindowSpec {
    /// The record's index in the manager's event list (0 tower, 2 lab).
    int recordIndex;
    /// Added to the tower's message ids (0 tower, 1200 lab).
    uint16_t idOffset;
    const char* layout;
    const char* bossLayout;
    const char* buffLayout;
    const char* buffDialog;
    /// The user default that keeps the auto-fight switch.
    const char* autoKey;
    /// The rule window's function type.
    int ruleType;
    /// The fight kind the battle scene ends with this raid's result layer.
    uint32_t fightKind;
    /// Fight results 3 and 4 and revive result 3.
    const char* beatenText;
    const char* overText;
    /// The stop summary when the boss stood.
    const char* standText;
    /// Shows the offline-help node before the opening from VIP 3 (lab window).
    bool offlineNodeBeforeOpening;
};

extern const RaidWindowSpec kTowerRaid;
extern const RaidWindowSpec kLabRaid;

/// The shared part of a raid window: its layout members, its state and every
/// handler. The window class derives from it and from its window base, and
/// forwards the binding, selector and life-cycle calls here.
class RaidWindow {
public:
    /// Layout members by name (all optional for the binding).
    enum Member {
        kChapterTile, kTimeStart, kAutoRellifeTime, kNodeBoss, kNotAcive, kActveAuto, kAutoVip, kNodeLife, kNodeDie,
        kNodeAddBuff, kNodeAddBuffYuanJun, kBloodBar, kBloodBar1, kBloodBar2, kBloodBar3, kBossLevel, kBossBlood,
        kReward, kOfflineCost, kRelifeCost, kBossSprite, kAutoOffLineBt, kBuffMenu, kNowTotalDamage, kNowRank,
        kDamageZone, kNodeActive, kAutoFight, kWillDo, kDone, kBuffNum, kNodeNowReport, kMemberCount
    };
    static const char* const kMemberNames[kMemberCount];

    RaidWindow(const RaidWindowSpec& spec, QD_LayerWindow* window);
    ~RaidWindow();
    RaidWindow(const RaidWindow&) = delete;
    RaidWindow& operator=(const RaidWindow&) = delete;

    /// Reads the layouts, takes the record, makes the HP bar, reads the auto
    /// switch, refreshes and asks for the raid's state.
    bool init();
    bool bind(engine::CCObject* target, const char* name, engine::CCNode* node);
    engine::CallFuncOSelector menuSelector(const char* name) const;
    engine::ControlSelector controlSelector(const char* name) const;
    /// The refresh: the state of the record.
    void reset();
    /// The window is on screen again: hits show again, old ones are gone.
    void enter();
    /// Unregisters the replies; sends the close request unless a newer window
    /// of the same class was built since (`newest`).
    void leave(bool newest);

    // Requests.
    void sendOpen();
    void sendCurInfo();
    void sendLastInfo();
    void sendFight();

    // Handlers bound by selector name; `owner` is the window object.
    void onAutoBattle();
    void onAddBuff();
    void onDetailClose();
    void onClose();
    void onReport();
    void onPreReport();
    void onBattle();
    void onRelife();
    void onBuffer(uint8_t kind);
    void onRule();

    // Timers (the window schedules them on itself).
    void tickCountToStart();
    void tickReborn();
    void tickBossBeKillShowMessage();

    /// A reply of this raid (ids as the tower's).
    void onReply(int towerId, SerBuffer* body);

    /// HP bar: the bar sprite of `percent`, then the percentage.
    void setBloodCorlorByProgress(float percent);

    engine::CCNode* member(Member m) const { return m_members[m]; }
    engine::CCLabelTTF* label(Member m) const;
    QD_EventData* record() const { return m_pRecord; }
    engine::CCProgressTimer* getBloodTimer() const { return m_pBloodTimer; }
    bool isAutoFight() const { return m_bAutoFight; }
    bool isActive() const { return m_bActive; }
    engine::CCNode* getBuffDialog() const { return m_pBuffDialog; }
    engine::CCNode* getReportNode() const { return m_pReportNode; }
    const RaidWindowSpec& spec() const { return m_spec; }

    /// The window's own callbacks, which the window class supplies.
    struct Hooks {
        engine::ScheduleSelector countToStart;
        engine::ScheduleSelector reborn;
        engine::ScheduleSelector stopMessage;
        engine::NodeDataSelector reply;
    };
    void setHooks(const Hooks& hooks) { m_hooks = hooks; }

private:
    uint16_t id(int towerId) const { return static_cast<uint16_t>(towerId + m_spec.idOffset); }
    void registerReplies(bool on);
    void setText(Member m, const char* text) const;
    void show(Member m, bool visible) const;
    void showAutoLook();
    void showHp(unsigned long long current, unsigned long long maximum);
    void onBuffReply(SerBuffer* body);
    void onFightReply(SerBuffer* body);
    void onRebornReply(SerBuffer* body);
    void onHitBroadcast(SerBuffer* body);
    /// Puts one floating hit into a free cell of the hit zone.
    void placeHit(engine::CCNode* zone, QD_NodeHulaoDamage* hit);
    void onStop(SerBuffer* body);
    void removeBuffDialog();

    const RaidWindowSpec& m_spec;
    QD_LayerWindow* m_pWindow;
    engine::CCNode* m_members[kMemberCount] = {};
    // Retained: a reconnect's loading barrier drops the store with its
    // records while the old scene, with this window and its timers, still
    // stands for the rest of the frame.
    QD_EventData* m_pRecord = nullptr;
    engine::CCProgressTimer* m_pBloodTimer = nullptr;  // retained
    engine::extension::CCBAnimationManager* m_pBossTimelines = nullptr;  // retained
    engine::extension::CCBAnimationManager* m_pBuffTimelines = nullptr;  // retained
    engine::CCSpriteFrame* m_pSavedFrame = nullptr;  // retained while auto fight is on
    engine::CCNode* m_pBuffDialog = nullptr;
    engine::CCNode* m_pReportNode = nullptr;
    bool m_bAutoFight = false;
    bool m_bActive = true;
    uint8_t m_nStopFinished = 0;
    unsigned long long m_nStopHarm = 0;
    uint32_t m_nStopCoins = 0;
    uint32_t m_nStopBadges = 0;
    Hooks m_hooks{};
};

}  // namespace boss_detail

namespace boss_detail {

/// A raid window on the window base `Base` (a QD_LayerWindow): the layout's
/// members and handlers forwarded to the shared part. `Self` is the window
/// class; its class counter tells whether a newer window of the class was
/// built since this one.
template <typename Base, typename Self>
class RaidWindowNode : public Base,
                       public engine::extension::CCBMemberVariableAssigner,
                       public engine::extension::CCBSelectorResolver {
public:
    /// The windows of the class built so far.
    static int ms_nLayerID;

    bool init() override
    {
        if (!Base::init()) return false;
        m_raid.setHooks({static_cast<engine::ScheduleSelector>(&RaidWindowNode::tickCountToStart),
                         static_cast<engine::ScheduleSelector>(&RaidWindowNode::tickReborn),
                         static_cast<engine::ScheduleSelector>(&RaidWindowNode::tickBossBeKillShowMessage),
                         static_cast<engine::NodeDataSelector>(&RaidWindowNode::onRaidReply)});
        return m_raid.init();
    }
    void onResetWnd() override { m_raid.reset(); }
    void onEnter() override
    {
        Base::onEnter();
        m_raid.enter();
    }

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override
    {
        return Base::onAssignCCBMemberVariable(target, name, node) || m_raid.bind(target, name, node);
    }
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override
    {
        if (target != this || !name) return nullptr;
        using S = engine::CallFuncOSelector;
        const struct {
            const char* name;
            S selector;
        } kEntries[] = {
                {"onAutoBattleClick", static_cast<S>(&RaidWindowNode::onAutoBattleClick)},
                {"onAddBuffClick", static_cast<S>(&RaidWindowNode::onAddBuffClick)},
                {"onDetailCloseClick", static_cast<S>(&RaidWindowNode::onDetailCloseClick)},
                {"downinfoClose", static_cast<S>(&RaidWindowNode::onCloseClick)},
                {"onCloseClick", static_cast<S>(&RaidWindowNode::onCloseClick)},
                {"onReportClick", static_cast<S>(&RaidWindowNode::onReportClick)},
                {"onReportClick2", static_cast<S>(&RaidWindowNode::onReportClick)},
                {"onPreReportClick", static_cast<S>(&RaidWindowNode::onPreReportClick)},
                {"onYuanJunDetailCloseClick", static_cast<S>(&RaidWindowNode::onNothingClick)},
                {"onYuanJunAddBuffClick", static_cast<S>(&RaidWindowNode::onNothingClick)},
                {"onBattleClick", static_cast<S>(&RaidWindowNode::onBattleClick)},
                {"onRelifeClick", static_cast<S>(&RaidWindowNode::onRelifeClick)},
                {"onBufferOneClick", static_cast<S>(&RaidWindowNode::onBufferOneClick)},
                {"onBufferTowClick", static_cast<S>(&RaidWindowNode::onBufferTwoClick)},
                {"onBufferThreeClick", static_cast<S>(&RaidWindowNode::onBufferThreeClick)},
        };
        for (const auto& e : kEntries)
            if (std::strcmp(name, e.name) == 0) return e.selector;
        return nullptr;
    }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override
    {
        if (target != this || !name) return nullptr;
        using C = engine::ControlSelector;
        if (std::strcmp(name, "onBufferOneClick") == 0) return static_cast<C>(&RaidWindowNode::onBufferOneControl);
        if (std::strcmp(name, "onBufferTowClick") == 0) return static_cast<C>(&RaidWindowNode::onBufferTwoControl);
        if (std::strcmp(name, "onBufferThreeClick") == 0) return static_cast<C>(&RaidWindowNode::onBufferThreeControl);
        if (std::strcmp(name, "onRuleClicked") == 0) return static_cast<C>(&RaidWindowNode::onRuleClicked);
        return nullptr;
    }

    void onAutoBattleClick(engine::CCObject*) { m_raid.onAutoBattle(); }
    void onAddBuffClick(engine::CCObject*) { m_raid.onAddBuff(); }
    void onDetailCloseClick(engine::CCObject*) { m_raid.onDetailClose(); }
    void onCloseClick(engine::CCObject*) { m_raid.onClose(); }
    void onReportClick(engine::CCObject*) { m_raid.onReport(); }
    void onPreReportClick(engine::CCObject*) { m_raid.onPreReport(); }
    void onNothingClick(engine::CCObject*) {}
    void onBattleClick(engine::CCObject*) { m_raid.onBattle(); }
    void onRelifeClick(engine::CCObject*) { m_raid.onRelife(); }
    void onBufferOneClick(engine::CCObject*) { m_raid.onBuffer(1); }
    void onBufferTwoClick(engine::CCObject*) { m_raid.onBuffer(2); }
    void onBufferThreeClick(engine::CCObject*) { m_raid.onBuffer(3); }
    void onBufferOneControl(engine::CCObject*, unsigned int) { m_raid.onBuffer(1); }
    void onBufferTwoControl(engine::CCObject*, unsigned int) { m_raid.onBuffer(2); }
    void onBufferThreeControl(engine::CCObject*, unsigned int) { m_raid.onBuffer(3); }
    void onRuleClicked(engine::CCObject*, unsigned int) { m_raid.onRule(); }

    void tickCountToStart(float) { m_raid.tickCountToStart(); }
    void tickReborn(float) { m_raid.tickReborn(); }
    void tickBossBeKillShowMessage(float) { m_raid.tickBossBeKillShowMessage(); }
    void onRaidReply(engine::CCNode*, void* response)
    {
        int messageId = 0;
        SerBuffer* body = nullptr;
        if (!readRaidReply(response, messageId, body)) return;
        // A reply may replace the window (the last report): it stays alive
        // until the handler is done.
        this->retain();
        m_raid.onReply(messageId - m_raid.spec().idOffset, body);
        this->autorelease();
    }

    RaidWindow& raid() { return m_raid; }
    int getLayerID() const { return m_nLayerID; }

protected:
    explicit RaidWindowNode(const RaidWindowSpec& spec) : m_raid(spec, this), m_nLayerID(ms_nLayerID++) {}
    ~RaidWindowNode() override { m_raid.leave(m_nLayerID + 1 == ms_nLayerID); }

private:
    RaidWindow m_raid;
    int m_nLayerID;
};

template <typename Base, typename Self>
int RaidWindowNode<Base, Self>::ms_nLayerID = 0;

}  // namespace boss_detail
