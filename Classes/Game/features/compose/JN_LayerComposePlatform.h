#pragma once

#include <cstdint>
#include <vector>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"
#include "features/compose/ComposeUint.h"
#include "features/compose/JN_NodeSelectDelegate.h"

class JN_ComposeTemplate;
struct SerBuffer;

namespace engine {
class CCArray;
class CCLabelTTF;
class CCSprite;
namespace extension {
class CCBAnimationManager;
}
}  // namespace engine

// The compose table: a product slot, up to five material slots, the coin
// cost and the predicted product. Formula mode (a compose id) fills the
// formula's materials; random mode (compose id 0) takes five materials of one
// kind and one star for a random product of the next star. It sends the
// compose request (13201), shows the result code (13202) and, for a product
// (13203 generals, 13204 equipment), plays the compose timeline, then the
// product cards, and empties the table. While the timeline runs every button
// is ignored; a sub-layout without the timeline ends it on the next frame.
class JN_LayerComposePlatform : public QD_LayerWindow,
                                public engine::extension::CCBMemberVariableAssigner,
                                public engine::extension::CCBSelectorResolver,
                                public JN_NodeSelectDelegate {
public:
    static constexpr const char* kRootLayout = "ccbfiles/gui_main_compose.ccbi";
    static constexpr int kSlots = 5;
    static constexpr int kRandomLayout = 4;
    static constexpr int kSubLayoutTag = 100;
    static constexpr int kGeneral = 1;
    static constexpr int kEquipment = 2;
    static constexpr int kMaxStar = 6;
    static constexpr float kComposeWait = 15.0f;
    /// The toast of a random table's product slot.
    static constexpr const char* kRandomProductText = "随机合成的结果要合成后才揭晓";

    /// The platform of formula `composeId` (its kind comes from the formula),
    /// or a random platform of `kind` when no formula has that id; null for a
    /// formula of fewer than two materials, a kind above 2 or a missing layout.
    static JN_LayerComposePlatform* create(uint16_t composeId, int kind);
    JN_LayerComposePlatform();
    ~JN_LayerComposePlatform() override;

    using QD_LayerWindow::init;
    virtual bool init(uint16_t composeId, int kind);
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    /// A picker's choice for the selected slot.
    void onNodeSelected(uint64_t uid, uint16_t kind) override;
    virtual void sc_combine_ger(SerBuffer* buffer);
    virtual void sc_combine_equip(SerBuffer* buffer);
    virtual void onCloseClicked(engine::CCObject* sender);
    virtual void goSelectItemRandom(int slot);
    virtual void resetNormal();
    virtual void resetRandom();
    virtual int getPlatformType() const { return m_nLayoutIndex; }
    virtual uint16_t getComposeID() const { return m_nComposeId; }
    virtual uint16_t getSelected() const { return m_nSelected; }
    virtual uint16_t getType() const { return m_nKind; }
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    void onExit() override;

    int getInputedCount() const;
    bool getIsInputComplate() const;
    /// Template star of the first filled slot; -1 when none.
    int getInputItemStar() const;
    /// Sum of the inputs' ranks / 5.
    int calcTargetComposedRank() const;
    /// Empties the product and material slots, the names and the cost.
    void cleanAll();
    /// Puts the sub-layout of the layout index in the root's child tagged 100.
    void reloadComposeUnit(engine::CCNode* root);
    void removeInputedUidFromContainer(std::vector<uint64_t>& uids) const;
    /// Random mode: the free candidates of that star (every star to 6 for 0),
    /// not in a slot, sorted; whether any remain. False in formula mode.
    bool autoPick4RandomSelected(std::vector<uint64_t>& out, int star) const;
    /// Removes the previous batch from the candidates.
    void getLastData(std::vector<uint64_t>& out, const std::vector<uint64_t>& previous) const;
    /// Random mode: star of the first filled slot; 0 otherwise.
    int getOneStarForRandom() const;
    void goSelectItem(int slot);

    void onSelectItemClicked(engine::CCObject* sender);
    /// The product's detail; on a random table, a toast (nothing is drawn yet).
    void onProductClicked(engine::CCObject* sender);
    void onAutoInputClicked(engine::CCObject* sender);
    void onComposeClicked(engine::CCObject* sender, unsigned int event);
    void onRuleClicked(engine::CCObject* sender, unsigned int event);
    void onResetClicked(engine::CCObject* sender, unsigned int event);
    void onAutoInputControl(engine::CCObject* sender, unsigned int event) { onAutoInputClicked(sender); }

    /// Replies 13202 to 13204.
    void onServerMsgRecv(engine::CCNode* node, void* data);

    /// Candidate order: template star, level, rank and uid, all ascending.
    static void sortContainer(std::vector<uint64_t>& uids, uint16_t kind);

    bool isBusy() const { return m_bBusy; }
    bool isRandom() const { return m_pFormula == nullptr; }
    const ComposeUint& getSlot(int index) const { return m_slots[index]; }
    const ComposeUint& getProductSlot() const { return m_product; }
    engine::CCArray* getResults() const { return m_pResults; }
    engine::CCLabelTTF* getLabel(const char* member) const;
    engine::CCNode* getEffect() const { return m_pEff; }

protected:
    /// Slots in use: 5 in random mode, else the formula's material count.
    int slotCount() const;
    /// Looks up the formula and takes the layout index and kind; false when
    /// the kind or the index is out of range.
    bool chooseLayout(uint16_t composeId, int kind);
    void setSlotKinds(int kind);
    void onComposeAnimationEnd();
    /// Starts the compose timeline with the products of 13203 or 13204.
    void playCompose(SerBuffer* buffer, int kind);
    /// Tries to run a handler while nothing is running; false while busy.
    bool idle() const { return !m_bBusy; }
    void showPicker(const std::vector<uint64_t>& candidates, int slot);

    int m_nLayoutIndex = kRandomLayout;
    uint16_t m_nComposeId = 0;
    uint16_t m_nSelected = 0;
    uint16_t m_nKind = 0;
    JN_ComposeTemplate* m_pFormula = nullptr;  // owned by the compose model
    ComposeUint m_product;
    ComposeUint m_slots[kSlots];
    bool m_bBusy = false;
    /// The rank of the product the last composition made on this formula
    /// table; the prediction names it while the table is not complete again
    /// (until a pick or a reset). -1: none.
    int m_nMadeRank = -1;
    engine::CCNode* m_pRoot = nullptr;
    engine::extension::CCBAnimationManager* m_pAnimation = nullptr;
    engine::CCArray* m_pResults = nullptr;
    int m_nAutoStar = 1;
    std::vector<uint64_t> m_previousBatch;
    int m_nPreviousStar = -1;

    engine::CCLabelTTF* m_pComposeName = nullptr;
    engine::CCLabelTTF* m_pTargetCost = nullptr;
    engine::CCLabelTTF* m_pTargetLevel = nullptr;
    engine::CCLabelTTF* m_pTargetName = nullptr;
    engine::CCLabelTTF* m_pTargetStar = nullptr;
    engine::CCNode* m_pTargetBg = nullptr;
    engine::CCNode* m_pEff = nullptr;
};
