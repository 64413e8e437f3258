#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

class ItemData;

namespace engine {
class CCLabelTTF;
class CCSprite;
namespace extension {
class CCBAnimationManager;
class CCControlButton;
}  // namespace extension
}  // namespace engine

// The equipment rank-up window ("ccbfiles/gui_enhance_itemrank.ccbi"): the
// equipment now and after eating one food (its name, rank, first two
// attributes), the food and the coin price. A food of rank r raises the
// rank by r + 1 (at most 10); the result keeps the higher level of the two,
// capped at the trainer level; the price is the cumulative coin of the new
// rank less what both items already hold, never below 0. The window proposes
// the lowest unworn food of the same item type and star, lets the player
// pick another from the refine food list, warns before a valuable or worn
// food is eaten, and sends 10625.
class QD_LayerItemEnhance : public QD_LayerWindow,
                            public engine::extension::CCBMemberVariableAssigner,
                            public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_enhance_itemrank.ccbi";
    static constexpr int kStars = 7;
    static constexpr int kTopRank = 10;
    static constexpr uint16_t kRankUpReply = 10626;
    static constexpr unsigned short kRankUpSound = 12;
    static constexpr int kRankUpVoice = 17;

    static QD_LayerItemEnhance* create(unsigned long long itemUid);
    QD_LayerItemEnhance();
    ~QD_LayerItemEnhance() override;

    using QD_LayerWindow::init;
    virtual bool init(unsigned long long itemUid);
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    void onEnter() override;
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    /// The food chosen in the food list; the equipment's own uid is ignored.
    void resetCostItemUID(unsigned long long uid);
    /// The proposed food: the first candidate of the food list's order, or null.
    ItemData* getCostItem() const;
    /// Reply 10626.
    void onServerMsgRecv(engine::CCNode* node, void* response);

    void onCloseClick(engine::CCObject* sender);
    void onChangeCostClicked(engine::CCObject* sender, unsigned int event);
    void onCommitClicked(engine::CCObject* sender, unsigned int event);
    /// Sends the rank-up with a 5 s waiting indicator.
    void onCommit(engine::CCObject* sender = nullptr);

    /// The coin price of ranking an equipment of (rank, star) up to `next`
    /// by eating a food of (foodRank, foodStar); `withFood` false prices the
    /// step without food. Never below 0.
    static long long price(int rank, int star, int next, bool withFood, int foodRank, int foodStar);

    unsigned long long getItemUID() const { return m_nItemUID; }
    unsigned long long getFoodUID() const { return m_nFoodUID; }
    engine::CCLabelTTF* getLabel(const char* member) const;
    engine::CCNode* getNode(const char* member) const;
    engine::extension::CCControlButton* getCommitButton() const { return m_pCommit; }
    engine::extension::CCControlButton* getChangeButton() const { return m_pChangeCost; }
    engine::CCNode* getStar(int k) const { return m_pStars[k]; }

private:
    void showEmpty();
    void showAttributes(ItemData* item, int nextLevel, int nextRank, bool same);
    void confirm(const std::string& text);

    unsigned long long m_nItemUID = 0;
    unsigned long long m_nFoodUID = 0;
    bool m_bCoinShort = false;
    float m_starX[kStars] = {};
    float m_starY[kStars] = {};
    engine::extension::CCBAnimationManager* m_pTimelines = nullptr;  // retained, as every member below
    engine::CCNode* m_pCard = nullptr;
    engine::CCLabelTTF* m_pItemName1 = nullptr;
    engine::CCLabelTTF* m_pItemName2 = nullptr;
    engine::CCNode* m_pStars[kStars] = {};
    engine::CCNode* m_pExpBar = nullptr;
    engine::CCLabelTTF* m_pTextRank1 = nullptr;
    engine::CCLabelTTF* m_pTextRank2 = nullptr;
    engine::CCLabelTTF* m_pDetailA1 = nullptr;
    engine::CCLabelTTF* m_pDetailA2 = nullptr;
    engine::CCLabelTTF* m_pDetailB1 = nullptr;
    engine::CCLabelTTF* m_pDetailB2 = nullptr;
    engine::CCNode* m_pDetail1 = nullptr;
    engine::CCNode* m_pDetail2 = nullptr;
    engine::CCNode* m_pCostIcon = nullptr;
    engine::CCLabelTTF* m_pCostName = nullptr;
    engine::CCLabelTTF* m_pCostCoin = nullptr;
    engine::extension::CCControlButton* m_pCommit = nullptr;
    engine::extension::CCControlButton* m_pChangeCost = nullptr;
    engine::CCNode* m_pNodeCover = nullptr;
    engine::CCNode* m_pMaxRank = nullptr;
    engine::CCNode* m_pNodeCost1 = nullptr;
    engine::CCNode* m_pNodeCost2 = nullptr;
};
