#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "model/treasurehouse/QD_KingTreasuresEventManager.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"

namespace engine {
class CCLabelTTF;
class CCParticleSystemQuad;
class CCSprite;
class CCTexture2D;
namespace extension {
class CCBAnimationManager;
}
}  // namespace engine

// One cell of the treasure-house board ("ccbfiles/obj_treasurehouse_effect.ccbi"):
// the prize of its card as an icon with its number and quality frame, the
// frame of a special place (positions 3, 7, 11 and 15), a burst when a new
// card arrives and a blink while the cell has been hit in the current turn.
// A tap opens the prize's detail (names a special card).
class CPropBox : public engine::CCLayer,
                 public engine::extension::CCBSelectorResolver,
                 public engine::extension::CCBMemberVariableAssigner {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_treasurehouse_effect.ccbi";
    static constexpr const char* kDoubleIcon = "ico_skill/ico_kingstore_small.pvr.ccz";
    static constexpr const char* kLampBurstIcon = "ico_skill/ico_kingstore_big.pvr.ccz";
    /// The toasts a tap on a special card shows.
    static constexpr const char* kLampBurstText = "爆灯卡";
    static constexpr const char* kDoubleText = "双倍卡：下次奖励数量翻倍";

    static CPropBox* create();
    ~CPropBox() override;
    bool init() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    /// Whether positions of this number carry the special frame.
    static bool isSpecialPosition(unsigned int position);
    /// Shows the card; false (the previous icon stays) when the icon cannot be set.
    bool setCard(const p_treaHouse_card* card);
    /// The icon from a PVR image (".pvr.ccz" too); false when it does not load.
    bool setPvrSprite(const char* file);
    /// The icon from an ordinary image; false when it does not load.
    bool setPropSprite(const char* file);
    /// The icon of an item template; false without the template.
    bool setPropSprite(unsigned int itemId);
    /// The face of a general template; false without the template.
    bool setGerSprite(unsigned int gerId);
    /// The quality frame of a general or item prize, and the piece mark.
    void setQuality(const p_treaHouse_card* card);
    /// A new sprite of the icon's current frame (with the piece mark for an
    /// item piece); false without an icon.
    bool copyPropSprite(engine::CCSprite** out) const;
    /// Shows or hides the blink of a cell already hit.
    void visableBlink(bool on);
    /// Opens the prize's detail over the running scene; a lamp-burst or
    /// double card, which has none, is named in a toast.
    void onCheckClicked(engine::CCObject* sender);

    const p_treaHouse_card& getCard() const { return m_card; }
    engine::CCSprite* getIcon() const { return m_pIcon; }
    engine::CCSprite* getSpecialBox() const { return special_box; }
    engine::CCSprite* getNormalBox() const { return normal_box; }
    engine::CCLabelTTF* getNum() const { return num; }
    engine::CCSprite* getSpriteQuality() const { return sprite_quality; }
    engine::CCNode* getPiece() const { return piece; }
    engine::CCNode* getBlinkEffectNode() const { return BlinkEffectNode; }

private:
    /// Whether the cell's card is an item piece (item types 20 to 23).
    bool isItemPiece() const;
    bool showTexture(engine::CCTexture2D* texture);

    engine::CCNode* box1 = nullptr;
    engine::CCSprite* special_box = nullptr;
    engine::CCSprite* normal_box = nullptr;
    engine::CCLabelTTF* num = nullptr;
    engine::CCParticleSystemQuad* changePropEffectNode = nullptr;
    engine::CCNode* BlinkEffectNode = nullptr;
    engine::CCSprite* sprite_quality = nullptr;
    engine::CCNode* piece = nullptr;
    engine::CCSprite* price_sprite = nullptr;
    engine::CCSprite* m_pIcon = nullptr;
    engine::extension::CCBAnimationManager* m_pAnimationManager = nullptr;
    p_treaHouse_card m_card;
};
