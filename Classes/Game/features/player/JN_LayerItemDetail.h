#pragma once

#include <cstdint>
#include <functional>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
class CCSprite;
namespace extension {
class CCScale9Sprite;
}
}  // namespace engine

// The pop-up describing one item ("ccbfiles/gui_item_information02.ccbi"):
// name, picture, stars, level, attack and life, up to two further
// attributes, the description and, for suit items, the suit panel. Opened
// for an owned item (uid) or for a template; filled once; its close button
// removes it. The caller adds it to a scene.
class JN_LayerItemDetail : public QD_LayerWindow,
                           public engine::extension::CCBMemberVariableAssigner,
                           public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_item_information02.ccbi";
    static constexpr int kStars = 7;
    static constexpr int kPopupZOrder = 4;
    /// The touch priority of the menu that swallows the touches around the
    /// panel: ahead of the touch shields and the buttons raised above them.
    static constexpr int kTouchPriority = -130;

    /// Autoreleased and filled, or null when the layout cannot be read.
    static JN_LayerItemDetail* create(unsigned long long uid);
    static JN_LayerItemDetail* createByType(unsigned short itemId);
    /// createByType, added to the running scene at z-order 4; false when not made.
    static bool showItemDetailByTID(unsigned short itemId);
    ~JN_LayerItemDetail() override;

    bool init() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }
    void onResetWnd() override;

    void onCloseClick(engine::CCObject* sender);

    engine::CCMenu* getMenuUntouch() const { return m_pMenuUntouch; }
    engine::CCLabelTTF* getItemName() const { return m_pItemName; }
    engine::CCLabelTTF* getItemLevel() const { return m_pItemLevel; }
    engine::CCLabelTTF* getTextAttack() const { return m_pTextAttack; }
    engine::CCLabelTTF* getTextLife() const { return m_pTextLife; }
    engine::CCLabelTTF* getPropertyEx(int index) const { return index == 0 ? m_pPropertyEx1 : m_pPropertyEx2; }
    engine::CCLabelTTF* getDescribe() const { return m_pDescribe; }
    engine::CCSprite* getStar(int index) const { return index >= 0 && index < kStars ? m_pStar[index] : nullptr; }
    engine::extension::CCScale9Sprite* getBackSprite() const { return m_pBackSprite; }
    engine::CCNode* getNodeBaseProperty() const { return m_pNodeBaseProperty; }

private:
    /// The template's part of the fill, for an owned item or (null) a template.
    void fillTemplate(uint16_t itemId, class ItemData* item);

    engine::CCMenu* m_pMenuUntouch = nullptr;
    engine::CCNode* m_pNodeBase = nullptr;
    engine::CCNode* m_pNodeBaseProperty = nullptr;
    engine::CCSprite* m_pStar[kStars] = {};
    engine::CCLabelTTF* m_pItemName = nullptr;
    engine::CCLabelTTF* m_pItemLevel = nullptr;
    engine::CCLabelTTF* m_pTextAttack = nullptr;
    engine::CCLabelTTF* m_pTextLife = nullptr;
    engine::CCLabelTTF* m_pPropertyEx1 = nullptr;
    engine::CCLabelTTF* m_pPropertyEx2 = nullptr;
    engine::CCSprite* m_pItemIcon = nullptr;
    engine::CCSprite* m_pItemFrame = nullptr;
    engine::CCLabelTTF* m_pDescribe = nullptr;
    engine::extension::CCScale9Sprite* m_pBackSprite = nullptr;
    uint64_t m_nItemUID = 0;
    uint16_t m_nTempleteID = 0;
};

// The two older entry points of the item detail.
class QD_LayerItemDetail {
public:
    static JN_LayerItemDetail* create(unsigned long long uid) { return JN_LayerItemDetail::create(uid); }
    static JN_LayerItemDetail* createByType(unsigned short itemId) { return JN_LayerItemDetail::createByType(itemId); }
};
