#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"
#include "model/player/detail/Property.h"

namespace engine {
class CCLabelTTF;
namespace extension {
class CCBAnimationManager;
}
}  // namespace engine

// The result of a played raid fight (kind 4 the tower raid, 5 the lab raid),
// "ccbfiles/gui_result_hulao.ccbi": whether the boss fell, the coins and
// badges the fight earned and the damage done. Its button returns to the raid
// window by popping the battle scene; after a fight that left the boss
// standing it returns on its own while the raid's auto fight is on, so auto
// fight runs unattended. It returns once. Main thread only.
class QD_LayerResultHuLao : public QD_LayerWindow,
                            public engine::extension::CCBMemberVariableAssigner,
                            public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_result_hulao.ccbi";

    /// An autoreleased layer, or null when its layout cannot be read.
    static QD_LayerResultHuLao* create(int coins, int badges, char result, int damage);
    /// Registers this layer as the result layer of fight kinds 4 and 5.
    static void registerKinds();
    ~QD_LayerResultHuLao() override;

    using QD_LayerWindow::init;
    bool init(int coins, int badges, char result, int damage);
    void onExit() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    /// Returns to the raid window (once).
    void onCallGerClick(engine::CCObject* sender);
    /// The layout's timeline ended.
    void animationOver();

    bool isWon() const { return m_bWon; }
    bool isClosing() const { return m_bClosing; }
    engine::CCLabelTTF* getCoinLabel() const { return m_pTextCoin; }
    engine::CCLabelTTF* getBadgeLabel() const { return m_pTextRep; }
    engine::CCLabelTTF* getDamageLabel() const { return m_pAttack; }

    /// The fight kind: 4 the tower raid, 5 the lab raid.
    QD_RECORD_PROPERTY(unsigned char, m_nResultType, ResultType)

private:
    engine::CCLabelTTF* m_pTextCoin = nullptr;
    engine::CCLabelTTF* m_pTextRep = nullptr;
    engine::CCLabelTTF* m_pAttack = nullptr;
    engine::extension::CCBAnimationManager* m_pTimelines = nullptr;
    bool m_bWon = false;
    bool m_bClosing = false;
};
