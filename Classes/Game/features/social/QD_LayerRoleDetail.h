#pragma once

#include <functional>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"
#include "ui/frame/TouchPause.h"

namespace engine {
class CCLabelTTF;
class CCSprite;
}  // namespace engine

// The role detail pop-up ("ccbfiles/gui_role_infomation.ccbi"), opened from
// the header bar: portrait, name, title, level, experience, VIP, currencies,
// energy and the daily counters with one-second countdowns to their next
// recovery (server clock), the music and sound switches, and the ways to
// energy purchase, top-up, head change, settings and invitations. Tag 112.
class QD_LayerRoleDetail : public QD_LayerWindow,
                           public engine::extension::CCBMemberVariableAssigner,
                           public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_role_infomation.ccbi";
    static constexpr int kTag = 112;
    static constexpr int kChildZOrder = 4;
    static constexpr int kEnergyReply = 10106;

    /// Autoreleased and filled, or null when the layout cannot be read.
    static QD_LayerRoleDetail* create();
    QD_LayerRoleDetail();
    ~QD_LayerRoleDetail() override;

    bool init() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    /// Every text, the portrait and the switches from the role record.
    void onResetWnd() override;
    /// While on the scene, the layers under the pop-up take no touches (a
    /// shielded page's shield and buttons would be asked before it).
    void onEnter() override;
    void onExit() override;
    /// The countdowns, every second from creation (the window base's own
    /// per-frame tick stays as it is).
    void tickSecond(float dt);
    /// 10106: the energy text.
    void onServerMsgRecv(engine::CCNode* node, void* response);

    void onBuyEnergeClick(engine::CCObject* sender);
    void onChargeClick(engine::CCObject* sender);
    void onCloseClick(engine::CCObject* sender);
    void onCommitClicked(engine::CCObject* sender, unsigned int event);
    void onDetailClicked(engine::CCObject* sender, unsigned int event);
    void onChangeHeadClicked(engine::CCObject* sender, unsigned int event);
    void onScrollSettingClicked(engine::CCObject* sender, unsigned int event);
    void onInviteClicked(engine::CCObject* sender, unsigned int event);
    void onMusicOnClick(engine::CCObject* sender, unsigned int event);
    void onMusicOffClick(engine::CCObject* sender, unsigned int event);
    void onSoundOnClick(engine::CCObject* sender, unsigned int event);
    void onSoundOffClick(engine::CCObject* sender, unsigned int event);

    /// A member by its layout name; null when not bound.
    engine::CCNode* member(const char* name) const;

private:
    void close();
    /// Adds a window opened from this one over it; this window's layout
    /// hides while it is open.
    void openOver(QD_LayerWindow* window);
    void setMusic(bool on);
    void setSound(bool on);
    void writeEnergy();
    /// One counter pair's countdown; rewrites the count when its time passed.
    void countdown(int count, int cap, unsigned int next, engine::CCLabelTTF* countLabel, engine::CCLabelTTF* label,
                   void (QD_LayerRoleDetail::*rewrite)());
    void writeDiscovery();
    void writePvp();
    void writePlunder();

    struct Member {
        const char* name;
        engine::CCNode* node;
    };
    static constexpr int kMembers = 23;
    Member m_members[kMembers];
    /// The layout's root (a child; not owned).
    engine::CCNode* m_pLayoutRoot = nullptr;
    TouchPause m_touchesBelow;
    engine::CCLabelTTF* label(int index) const;
};
