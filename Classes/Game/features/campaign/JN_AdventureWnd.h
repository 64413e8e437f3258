#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/frame/JN_FunctionMainWnd.h"

namespace engine {
class CCLabelTTF;
class CCMenuItemImage;
class CCParticleSystem;
class CCSprite;
namespace extension {
class CCBAnimationManager;
}
}  // namespace engine
class QD_LayerMainCampaign;
class QD_NodeQuickSearch;

// The exploration window ("ccbfiles/gui_main_chapter_1.ccbi", tag 108): the
// explore counter, the recovery countdown on the server clock, the one-key
// auto-explore switch (user default "autoGoDiscovery", off whenever a window
// is built), the explore-once node in "m_pNodeFind" and the forward
// animation, which plays "adventure01" to "adventure06" round and round, one
// step per explore. It asks for the role header. Main thread only.
class JN_AdventureWnd : public JN_FunctionMainWnd {
public:
    static constexpr int kTag = 108;
    static constexpr const char* kLayout = "ccbfiles/gui_main_chapter_1.ccbi";
    static constexpr const char* kAutoKey = "autoGoDiscovery";
    static constexpr int kParticles = 7;
    static constexpr int kChapterSpots = 9;

    /// Autoreleased window on `entry` (a JN_AdventureEntry); null otherwise or
    /// when the layout cannot be read.
    static JN_AdventureWnd* create(NSGameFunction::CCFunctionDataSource* entry);
    JN_AdventureWnd();
    ~JN_AdventureWnd() override;

    bool init() override;
    /// Only a JN_AdventureEntry is accepted.
    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    void onEnter() override;
    void onExit() override;
    /// The base's tick; menus off while a panel on the container covers the
    /// window, on again when it goes; then the countdown and the counter.
    void tick(float dt) override;
    /// Empties the chapter spots, puts a tile for every treasure hunt still
    /// waiting for its collect time in them (centre column first) and shows
    /// the switch state.
    void onResetWnd() override;
    /// The exploration command.
    int getCommandFunction() const override { return 304; }
    /// A waiting hunt's tile (its tag the chapter id): the collect panel with
    /// its countdown goes onto the container.
    void onWaitingClick(engine::CCObject* sender);
    /// The countdown label of a waiting hunt's tile, or null without one.
    engine::CCLabelTTF* getWaitingTime(uint16_t chapterId) const;

    /// The next forward-animation step, with the particles running.
    void goForwardAni(engine::CCObject* sender = nullptr);
    /// End of a forward step: the particles stop.
    void AnimationCallBack();
    /// The auto-explore switch (VIP-gated).
    void onAotuResearchClick(engine::CCObject* sender);
    /// The explore-once node (child tag 109 of "m_pNodeFind"), or null.
    QD_NodeQuickSearch* getQuick() const;

    /// The step the next goForwardAni plays (1 to 6).
    int getForwardStep() const { return m_nForward; }
    /// The timeline the last goForwardAni ran ("" before any).
    const std::string& getLastForward() const { return m_lastForward; }
    engine::CCLabelTTF* getSearchCount() const { return m_pSearchCount; }
    engine::CCLabelTTF* getSearchRecover() const { return m_pSearchRecover; }
    engine::CCLabelTTF* getSearchVipLimit() const { return m_pSearchVipLimit; }
    engine::CCMenuItemImage* getMenuAuto() const { return m_pMenuAuto; }
    engine::CCNode* getNodeFind() const { return m_pNodeFind; }
    engine::CCParticleSystem* getParticle(int i) const { return m_pParticles[i]; }

    /// The exploration window on the running scene's tag path 101 / 102 /
    /// 108, or null.
    static JN_AdventureWnd* current();
    /// The campaign container on the running scene's tag path 101 / 102, or null.
    static QD_LayerMainCampaign* currentContainer();

private:
    /// A waiting hunt's tile.
    struct Waiting {
        uint16_t chapterId = 0;
        engine::CCLabelTTF* time = nullptr;  // in the tile, which a chapter spot holds
    };

    void showSwitch();
    void setText(engine::CCLabelTTF* label, const char* text);
    void showWaiting(long long now);

    engine::extension::CCBAnimationManager* m_pTimelines = nullptr;  // retained
    int m_nForward = 1;
    bool m_bForwardRunning = false;
    bool m_bCovered = false;  // a panel pushed on the container stands over it; menus off
    std::string m_lastForward;
    engine::CCLabelTTF* m_pSearchCount = nullptr;
    engine::CCLabelTTF* m_pSearchRecover = nullptr;
    engine::CCLabelTTF* m_pSearchVipLimit = nullptr;
    engine::CCNode* m_pNodeFind = nullptr;
    engine::CCMenuItemImage* m_pMenuAuto = nullptr;
    engine::CCSprite* m_pItemShopBack = nullptr;
    engine::CCSprite* m_pGerShopBack = nullptr;
    engine::CCNode* m_pChapters[kChapterSpots] = {};
    std::vector<Waiting> m_waiting;
    engine::CCNode* m_pChapterItem = nullptr;
    engine::CCNode* m_pChapterGer = nullptr;
    engine::CCParticleSystem* m_pParticles[kParticles] = {};
};
