#pragma once

#include <cstdint>
#include <map>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

class ItemData;
class JN_ComposeTemplate;
class JN_NodeSaleUnit;

namespace engine {
class CCLabelTTF;
}

// Told when a formula row's sale check changes.
class SaleUnitDelegate {
public:
    virtual ~SaleUnitDelegate() = default;
    virtual void onSaleUnitChecked(JN_NodeSaleUnit* unit) = 0;
};

// The row of one owned formula ("ccbfiles/obj_compose_jz.ccbi"): its icon,
// name, stars, description and price, and each material it needs with how
// many the player has at hand (green when enough). In use mode (the bag's
// formula page) the compose button shows once every material is at hand; in
// sale mode (the formula sale window) a check button adds it to the choice.
class JN_NodeSaleUnit : public QD_LayerWindow,
                        public engine::extension::CCBMemberVariableAssigner,
                        public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_compose_jz.ccbi";
    static constexpr int kStars = 7;
    static constexpr int kMaterialLines = 5;
    static constexpr int kDetailZOrder = 4;

    /// The materials one formula needs and how many of each are at hand.
    struct sMaterialsHelper {
        bool enough = true;
        std::map<uint16_t, int> needed;
        std::map<uint16_t, int> owned;
        /// Counts for `formula`: unworn, unplaced item stacks once each
        /// (items), or generals outside the line-up and lieutenants.
        explicit sMaterialsHelper(const JN_ComposeTemplate& formula);
    };

    /// Null for a null record.
    static JN_NodeSaleUnit* createFormula(ItemData* item, bool forSale);
    /// The row size; zero when the layout cannot be read.
    static engine::CCSize getCellSize();
    /// Builds the compose platform a formula row opens on its items page
    /// (the composition's window, an area above the bag); filled by
    /// installGameSeams(). Unset, or a null result: the row opens nothing.
    static void setFormulaPlatformMaker(QD_LayerWindow* (*maker)(int itemId));
    /// Whether a formula platform maker is set.
    static bool hasFormulaPlatformMaker();
    ~JN_NodeSaleUnit() override;

    using QD_LayerWindow::init;
    virtual bool init(ItemData* item);
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    virtual ItemData* getItemData() const { return m_pItem; }
    virtual bool getChecked() const { return m_bChecked; }
    virtual SaleUnitDelegate* getSaleDelegate() const { return m_pDelegate; }
    virtual void setSaleDelegate(SaleUnitDelegate* delegate) { m_pDelegate = delegate; }

    /// Flips the check and tells the delegate.
    void onCheck_Clicked(engine::CCObject* sender);
    /// The formula item's detail on the running scene.
    void onDetailClicked(engine::CCObject* sender);
    /// The compose platform of the formula, over the nearest items page.
    void onFormulaClicked(engine::CCObject* sender, unsigned int event);

    engine::CCLabelTTF* getMaterialLabel(int i) const { return m_pMaterials[i]; }
    engine::CCNode* getUseButton() const { return m_pUseBtn; }
    engine::CCNode* getSaleNode() const { return m_pSaleNode; }
    engine::CCNode* getItemNode() const { return m_pItemNode; }
    engine::CCLabelTTF* getNameLabel() const { return m_pItemName; }
    engine::CCLabelTTF* getPriceLabel() const { return m_pItemPrice; }

private:
    void setForSale(bool forSale);

    ItemData* m_pItem = nullptr;  // not held: the item store owns it
    bool m_bChecked = false;
    SaleUnitDelegate* m_pDelegate = nullptr;  // not owned
    engine::CCNode* m_pHeadNode = nullptr;    // retained, as every member below
    engine::CCLabelTTF* m_pItemName = nullptr;
    engine::CCLabelTTF* m_pItemPrice = nullptr;
    engine::CCLabelTTF* m_pDescLabel = nullptr;
    engine::CCNode* m_pSaleNode = nullptr;
    engine::CCNode* m_pItemNode = nullptr;
    engine::CCNode* m_pUseBtn = nullptr;
    engine::CCNode* m_pStars[kStars] = {};
    engine::CCLabelTTF* m_pMaterials[kMaterialLines] = {};
};
