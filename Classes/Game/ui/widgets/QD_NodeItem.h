#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"

namespace engine {
class CCLabelTTF;
class CCSprite;
}  // namespace engine
class ItemData;

// The square item icon, from "ccbfiles/obj_item_icon.ccbi": picture, head
// frame of the star, level, count, rank mark and piece mark. Equipment
// (template types 1, 2, 33-36) always shows its level from 1 and never its
// count; pieces (types 20-23) carry the piece mark. A layout member named
// "itemMenu" is not kept: its menu stops swallowing touches so they reach
// what lies under the icon. Built once; the icon has no buttons.
class QD_NodeItem : public engine::CCLayer,
                    public engine::extension::CCBMemberVariableAssigner,
                    public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_item_icon.ccbi";

    /// The owned stack with that uid; uid 0, an item not in the bag or
    /// without template gives an empty slot. Autoreleased.
    static QD_NodeItem* create(unsigned long long uid);
    /// The template's picture and head frame only.
    static QD_NodeItem* create(unsigned short itemId);
    /// The given record (its count always shown, 0 too); null for a null record.
    static QD_NodeItem* create(ItemData* item);
    /// A picture file with the item head frame of `star`.
    static QD_NodeItem* create(const char* file, unsigned char star);

    ~QD_NodeItem() override;

    virtual unsigned long long getItemId() const { return m_nItemId; }
    virtual void setItemId(unsigned long long uid) { m_nItemId = uid; }
    virtual unsigned short getItemType() const { return m_nItemType; }
    virtual void setItemType(unsigned short itemId) { m_nItemType = itemId; }
    using engine::CCLayer::init;
    virtual bool init(unsigned long long uid);
    virtual bool init(unsigned short itemId);
    virtual bool init(ItemData* item);
    virtual bool init(const char* file, unsigned char star);
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    /// "%d" of `count` in the count label, which it shows.
    void setNum(int count);

    /// Template types of equipment and of pieces.
    static bool isEquipmentType(int type);
    static bool isPieceType(int type);

    engine::CCSprite* getIcon() const { return m_pItemIcon; }
    engine::CCLabelTTF* getLevelLabel() const { return m_pItemLevel; }
    engine::CCLabelTTF* getNumLabel() const { return m_pItemNum; }
    engine::CCLabelTTF* getRankLabel() const { return m_pItemRank; }
    engine::CCSprite* getIconFrame() const { return m_pIconFrame; }
    engine::CCNode* getPiece() const { return m_pPiece; }
    engine::CCSprite* getLevelBackground() const { return m_pSpriteLevel; }
    engine::CCSprite* getRankBackground() const { return m_pSpriteRank; }
    engine::CCSprite* getNumBackground() const { return m_pSpriteNum; }

private:
    /// Initialises the layer, reads the layout with the icon as owner and adds it.
    bool readIcon();
    /// Shows a stack (level, count, rank, picture, frame, piece mark);
    /// `countZero` shows a count of 0 instead of hiding it.
    void showStack(ItemData* item, bool countZero);
    /// Hides the texts, their backgrounds and (with `all`) the picture and piece mark.
    void hideParts(bool all);
    /// Picture, head frame and piece mark of a template.
    void showTemplate(uint16_t itemId);
    /// Shows or hides the count with the plate it is written on.
    void showCount(bool visible);

    engine::CCSprite* m_pItemIcon = nullptr;    // retained
    engine::CCLabelTTF* m_pItemLevel = nullptr; // retained
    engine::CCLabelTTF* m_pItemNum = nullptr;   // retained
    engine::CCLabelTTF* m_pItemRank = nullptr;  // retained
    engine::CCSprite* m_pIconFrame = nullptr;   // retained
    engine::CCNode* m_pPiece = nullptr;         // retained
    engine::CCSprite* m_pSpriteLevel = nullptr; // retained; may be absent
    engine::CCSprite* m_pSpriteRank = nullptr;  // retained; may be absent
    engine::CCSprite* m_pSpriteNum = nullptr;   // retained; may be absent
    unsigned long long m_nItemId = 0;
    unsigned short m_nItemType = 0;
};
