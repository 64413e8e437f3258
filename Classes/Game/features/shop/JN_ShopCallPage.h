#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
}  // namespace engine
class QD_ShopBoxTemplete;
struct SerBuffer;

// One page of the summon shop: a summon box of the shop model shown with its
// prices, the discount and its countdown, the summon items the bag holds and
// the draws still needed, and three draw buttons (tag 0: pay with the box's
// summon item, 1: one draw, 2: ten draws). A draw goes out through the shop
// model; its reply 12004 shows the prizes the model queued. The general and
// equipment pages differ only in their layout, their box and their texts,
// given at construction. Registered for 12008 and 12012 from construction
// to destruction, and for 12004 while a draw is answered. A page whose box
// is missing shows nothing and ignores its draw buttons. Main thread only.
class JN_ShopCallPage : public QD_LayerWindow,
                        public engine::extension::CCBMemberVariableAssigner,
                        public engine::extension::CCBSelectorResolver {
public:
    /// What tells the pages apart.
    struct Setup {
        const char* layout;
        unsigned int boxIndex;
        const char* drawButton;  // "%d": 0, 1, 2
        const char* costLabel;   // "%d": 0, 1, 2
        const char* page;
        const char* discountNode;
        const char* discountLabel;
        const char* countdownLabel;
        const char* itemCountLabel;
        const char* needCallsLabel;
        const char* drawHandler;
        bool generalPrize;   // a single prize pops up as a general (else as an item)
        uint8_t tenLayout;   // the layout type of the several-prizes pop-up
        const char* failTexts[3];  // result 2, result 3, any other failure
    };
    static constexpr int kDrawTypes = 3;
    static constexpr uint16_t kDrawReply = 12004;
    /// The share type of the single-prize pop-up.
    static constexpr uint16_t kShareType = 10006;
    static constexpr int kPopupZOrder = 4;

    explicit JN_ShopCallPage(const Setup& setup);
    ~JN_ShopCallPage() override;

    /// Reads the page's layout and adds it.
    bool init() override;
    /// The box's prices, discount, summon items and draws needed, then the
    /// countdown; nothing without the box.
    void onResetWnd() override;
    /// The base tick, then the countdown.
    void tick(float dt) override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    /// The discount's countdown on the server clock (0 once ended), written
    /// only when the shown second changes.
    void tickFresh();
    /// The draw of the sender's tag: the top-up offer when diamonds are
    /// short for a paid draw, else 12003 under a 10 s waiting indicator.
    void onDrawClicked(engine::CCObject* sender);
    /// Switches the summon shop holding this page to its top-up page.
    void goCharge(engine::CCObject* sender);
    void onServerMsgRecv(engine::CCNode* node, void* response);

    /// The page's box in the shop model's list, or null.
    QD_ShopBoxTemplete* getBox() const;
    engine::CCLabelTTF* getCost(int index) const { return m_pCost[index]; }
    engine::CCLabelTTF* getDiscount() const { return m_pDiscount; }
    engine::CCLabelTTF* getCountdown() const { return m_pCountdown; }
    engine::CCLabelTTF* getItemCount() const { return m_pItemCount; }
    engine::CCLabelTTF* getNeedCalls() const { return m_pNeedCalls; }
    engine::CCNode* getDiscountNode() const { return m_pDiscountNode; }
    engine::CCNode* getPageRoot() const { return m_pPage; }

private:
    void listenForDraw(bool listen);
    void showDraw(SerBuffer* body);

    const Setup& m_setup;
    engine::CCLabelTTF* m_pCost[kDrawTypes] = {};
    engine::CCLabelTTF* m_pDiscount = nullptr;
    engine::CCLabelTTF* m_pCountdown = nullptr;
    engine::CCLabelTTF* m_pItemCount = nullptr;
    engine::CCLabelTTF* m_pNeedCalls = nullptr;
    engine::CCNode* m_pPage = nullptr;
    engine::CCNode* m_pDiscountNode = nullptr;
    bool m_bListening = false;
    long long m_nShownSecs = -1;  // the countdown shown, to skip unchanged seconds
};
