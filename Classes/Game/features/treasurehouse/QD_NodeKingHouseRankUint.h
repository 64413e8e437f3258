#pragma once

#include <memory>
#include <string>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "model/treasurehouse/QD_KingTreasuresEventManager.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCSprite;
}  // namespace engine

// One rank row ("ccbfiles/obj_kingstore_order01.ccbi" to "…03.ccbi" for
// ranks 1 to 3, "…04.ccbi" for the others): the rank, the player's name and
// mark, and up to three reward slots. Built from its own copy of a rank
// entry; the firecracker rank list builds its rows the same way.
class QD_NodeKingHouseRankUint : public QD_LayerWindow, public engine::extension::CCBMemberVariableAssigner {
public:
    static constexpr int kSlots = 3;

    static QD_NodeKingHouseRankUint* create(const p_treaHouse_ranker* ranker);
    ~QD_NodeKingHouseRankUint() override;
    using QD_LayerWindow::init;
    virtual bool init(const p_treaHouse_ranker* ranker);
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    /// The layout of a row of `rank`.
    static std::string layoutFor(unsigned int rank);
    /// The content size of "m_pNodeSize".
    engine::CCSize getNodeSize() const;
    engine::CCLabelTTF* getRankNum() const { return ranknum; }
    engine::CCLabelTTF* getRoleName() const { return rolename; }
    engine::CCLabelTTF* getMark() const { return mark; }
    engine::CCLabelTTF* getItemName(int k) const { return k >= 0 && k < kSlots ? m_pItemNames[k] : nullptr; }
    engine::CCSprite* getItemIcon(int k) const { return k >= 0 && k < kSlots ? m_pItemIcons[k] : nullptr; }
    const std::string& getLayout() const { return m_layout; }

private:
    void showSlot(int k, bool on);

    engine::CCNode* m_pNodeSize = nullptr;
    engine::CCLabelTTF* ranknum = nullptr;
    engine::CCLabelTTF* rolename = nullptr;
    engine::CCLabelTTF* mark = nullptr;
    engine::CCLabelTTF* m_pItemNames[kSlots] = {};
    engine::CCSprite* m_pItemIcons[kSlots] = {};
    engine::CCSprite* m_pRewardFrames[kSlots] = {};
    std::unique_ptr<p_treaHouse_ranker> m_pRanker;
    std::string m_layout;
};
