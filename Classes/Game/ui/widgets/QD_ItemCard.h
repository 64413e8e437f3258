#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCSprite;
}

// The large card of one item, from "ccbfiles/obj_item_card.ccbi": the item
// icon, the star frame, the head frame and the item-type icon (the "Icon" of
// "itemtype.xml" for the template type). Pointed at another item with
// setItemID or setItemUID, it refreshes on its next tick; an unknown item
// keeps the previous content. It has no buttons.
class QD_ItemCard : public QD_LayerWindow,
                    public engine::extension::CCBMemberVariableAssigner,
                    public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_item_card.ccbi";

    /// The card of the owned item `uid` (0 for a card given an id later),
    /// filled at once. Autoreleased; null when the layer cannot initialise.
    static QD_ItemCard* create(unsigned long long uid);
    ~QD_ItemCard() override;

    using QD_LayerWindow::init;
    virtual bool init(unsigned long long uid);
    virtual uint16_t getItemID() const { return m_nItemID; }
    /// Stores the id, clears the uid, refreshes on the next tick.
    virtual void setItemID(uint16_t itemId);
    virtual unsigned long long getItemUID() const { return m_nItemUID; }
    /// Stores the uid, clears the id, refreshes on the next tick.
    virtual void setItemUID(unsigned long long uid);
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    engine::CCNode* getCardFace() const { return m_pCardFace; }
    engine::CCSprite* getQuality() const { return m_pQuallity; }
    engine::CCSprite* getTypeIcon() const { return m_pTypeIcon; }
    engine::CCSprite* getCardFrame() const { return m_pCardFrame; }
    engine::CCNode* getMoreInfo() const { return m_pMoreInfo; }

private:
    uint16_t m_nItemID = 0;
    unsigned long long m_nItemUID = 0;
    engine::CCSprite* m_pCardBg = nullptr;     // retained
    engine::CCNode* m_pCardFace = nullptr;     // retained; receives the item icon
    engine::CCSprite* m_pQuallity = nullptr;   // retained
    engine::CCSprite* m_pTypeIcon = nullptr;   // retained
    engine::CCNode* m_pMoreInfo = nullptr;     // retained
    engine::CCSprite* m_pTime = nullptr;       // retained
    engine::CCSprite* m_pCardFrame = nullptr;  // retained
};
