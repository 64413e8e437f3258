/*
 * Shows one card as an icon with a number, a quality frame and a piece mark, and answers taps on
 * it. The icon sprite is made in code and placed in a holder of the layout; each kind of card
 * finds its image by another route, but all routes end in showTexture, which swaps the sprite's
 * frame. setCard drives the whole display and keeps a copy of the card only after its icon has
 * been set. Taps and the sprite copy work from that stored card, so they match the last card shown
 * in full.
 */
#include "features/treasurehouse/CPropBox.h"

#include <cstdio>

#include "CCBReader/CCBAnimationManager.h"
#include "CCDirector.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "model/base/QD_Message.h"
#include "ui/frame/NSGameHelperUi.h"
#include "ui/widgets/NodeText.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "particle_nodes/CCParticleSystemQuad.h"
#include "model/player/GerTemplete.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"
#include "features/player/JN_LayerItemDetail.h"
#include "model/player/QD_GerManager.h"
#include "features/player/QD_LayerGerDetail.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

namespace {

bool isPieceItemType(int type) { return type >= 20 && type <= 23; }

}  // namespace

CPropBox* CPropBox::create() { return createWithInit<CPropBox>(); }

CPropBox::~CPropBox()
{
    releaseMember(box1);
    releaseMember(special_box);
    releaseMember(normal_box);
    releaseMember(num);
    releaseMember(changePropEffectNode);
    releaseMember(BlinkEffectNode);
    releaseMember(sprite_quality);
    releaseMember(piece);
    releaseMember(price_sprite);
    releaseMember(m_pIcon);
    releaseMember(m_pAnimationManager);
}

bool CPropBox::init()
{
    if (!engine::CCLayer::init()) return false;
    // A layout that cannot be read does not fail init: the cell then has no bound members, which
    // is why they are tested before use throughout.
    if (engine::CCNode* root = readLayout(kLayout, this, &m_pAnimationManager)) {
        setContentSize(root->getContentSize());
        addChild(root);
    }
    m_pIcon = engine::CCSprite::create();
    if (!m_pIcon) return false;
    // The cell keeps its own reference beside the one box1 takes, so m_pIcon stays valid even
    // without a holder; the destructor gives it back.
    m_pIcon->retain();
    m_pIcon->setAnchorPoint(engine::CCPoint(0.5f, 0.5f));
    if (box1) {
        box1->addChild(m_pIcon, 1);
        m_pIcon->setScale(box1->getScale());
        const engine::CCSize size = box1->getContentSize();
        // The position is in box1's own space: a holder of 100 by 80 puts the icon's centre at
        // (50, 40).
        m_pIcon->setPosition(engine::CCPoint(size.width / 2, size.height / 2));
    }
    if (num) num->setZOrder(2);
    nodetext::show(piece, false);
    nodetext::show(BlinkEffectNode, false);
    return true;
}

bool CPropBox::onAssignCCBMemberVariable(engine::CCObject*, const char* name, engine::CCNode* node)
{
    // The chain stops at the first name that binds, and an unknown name ends in false. The target
    // is not looked at.
    return bindMember(name, "box1", node, box1) || bindMember(name, "special_box", node, special_box) ||
           bindMember(name, "normal_box", node, normal_box) || bindMember(name, "num", node, num) ||
           bindMember(name, "changePropEffectNode", node, changePropEffectNode) ||
           bindMember(name, "BlinkEffectNode", node, BlinkEffectNode) ||
           bindMember(name, "sprite_quality", node, sprite_quality) || bindMember(name, "piece", node, piece) ||
           bindMember(name, "price_sprite", node, price_sprite);
}

engine::CallFuncOSelector CPropBox::onResolveCCBCCMenuItemSelector(engine::CCObject*, const char* name)
{
    if (std::string(name) == "onCheckClicked") return static_cast<engine::CallFuncOSelector>(&CPropBox::onCheckClicked);
    return nullptr;
}

bool CPropBox::isSpecialPosition(unsigned int position)
{
    // Every fourth place of the first sixteen, counted from 0; 19 would fit the pattern but is not
    // special.
    return position == 3 || position == 7 || position == 11 || position == 15;
}

bool CPropBox::showTexture(engine::CCTexture2D* texture)
{
    // Both failure exits come before the sprite is touched, so the old icon stays when a texture
    // is missing or no frame can be made.
    if (!texture || !m_pIcon) return false;
    const engine::CCSize size = texture->getContentSize();
    // The frame spans the whole texture, as each image holds a single icon.
    engine::CCSpriteFrame* frame =
        engine::CCSpriteFrame::createWithTexture(texture, engine::CCRect(0, 0, size.width, size.height));
    if (!frame) return false;
    m_pIcon->setDisplayFrame(frame);
    return true;
}

bool CPropBox::setPvrSprite(const char* file)
{
    return file && showTexture(engine::CCTextureCache::sharedTextureCache()->addPVRImage(file));
}

bool CPropBox::setPropSprite(const char* file)
{
    return file && *file && showTexture(engine::CCTextureCache::sharedTextureCache()->addImage(file));
}

bool CPropBox::setPropSprite(unsigned int itemId)
{
    // The id is cut to 16 bits before the lookup: 65537 would find template 1.
    ItemTemplete* item = ItemManager::getInstance()->getItemTempleteByID(static_cast<uint16_t>(itemId));
    return item && setPropSprite(item->getIcon().c_str());
}

bool CPropBox::setGerSprite(unsigned int gerId)
{
    GerTemplete* ger = QD_GerManager::getInstance()->getGerTempleteByID(static_cast<unsigned short>(gerId));
    return ger && setPropSprite(ger->getGerFace());
}

// The order matters on failure: the special or normal frame is switched first, so a false return
// leaves the new frame around the old icon, number and stored card.
bool CPropBox::setCard(const p_treaHouse_card* card)
{
    if (!m_pIcon || !card) return false;
    const bool special = isSpecialPosition(card->position);
    nodetext::show(special_box, special);
    nodetext::show(normal_box, !special);

    bool iconSet = false;
    // For reward types 1 and 2 the id is the low 16 bits of value: 0x10005 gives 5. Other types
    // borrow the icon of the item that stands for the currency; when currencyItem gives 0, no icon
    // is set and the card is refused.
    if (card->kind == p_treaHouse_card::kPrize) {
        if (card->rewardType == 1) iconSet = setGerSprite(card->value & 0xFFFF);
        else if (card->rewardType == 2) iconSet = setPropSprite(card->value & 0xFFFF);
        else if (uint16_t item = QD_KingTreasuresEventManager::currencyItem(card->rewardType))
            iconSet = setPropSprite(static_cast<unsigned int>(item));
    } else if (card->kind == p_treaHouse_card::kDouble) {
        iconSet = setPvrSprite(kDoubleIcon);
    } else if (card->kind == p_treaHouse_card::kLampBurst) {
        iconSet = setPvrSprite(kLampBurstIcon);
    }
    if (!iconSet) return false;

    char text[16];
    // Generals and items show count, as value holds their id; a currency shows value itself. An
    // item with count 3 reads "3", a currency with value 500 reads "500".
    if (card->rewardType == 1 || card->rewardType == 2) {
        std::snprintf(text, sizeof text, "%d", card->count);
        if (num) num->setString(text);
        nodetext::show(num, true);
        nodetext::show(sprite_quality, true);
        // The card is passed on because m_card still holds the previous one here.
        setQuality(card);
    } else {
        const bool number = card->kind != p_treaHouse_card::kLampBurst && card->kind != p_treaHouse_card::kDouble;
        if (number) {
            std::snprintf(text, sizeof text, "%u", card->value);
            if (num) num->setString(text);
        }
        nodetext::show(num, number);
        nodetext::show(sprite_quality, false);
        nodetext::show(piece, false);
    }
    // A copy, so the caller's card need not outlive the call.
    m_card = *card;
    if (changePropEffectNode) {
        // Stopping and resetting starts the burst afresh, even when the one of the previous card
        // is still running.
        changePropEffectNode->stopSystem();
        changePropEffectNode->resetSystem();
    }
    return true;
}

void CPropBox::setQuality(const p_treaHouse_card* card)
{
    if (!card) return;
    int star = 0;
    if (card->rewardType == 2) {
        ItemTemplete* item = ItemManager::getInstance()->getItemTempleteByID(card->value & 0xFFFF);
        // An unknown template counts as star 0 and, for an item, hides the piece mark.
        star = item ? item->getItemStar() : 0;
        nodetext::show(piece, item && isPieceItemType(item->getItemType()));
    } else if (card->rewardType == 1) {
        GerTemplete* ger = QD_GerManager::getInstance()->getGerTempleteByID(card->value & 0xFFFF);
        star = ger ? ger->getGerStar() : 0;
        nodetext::show(piece, false);
    } else {
        // Other reward types leave frame and mark alone; setCard hides both for them itself.
        return;
    }
    NSGameHelper::setQualityFrameByStar(sprite_quality, star);
}

bool CPropBox::isItemPiece() const
{
    // The kind is tested first because value is an item id only for a prize of reward type 2.
    if (m_card.kind != p_treaHouse_card::kPrize || m_card.rewardType != 2) return false;
    ItemTemplete* item = ItemManager::getInstance()->getItemTempleteByID(m_card.value & 0xFFFF);
    return item && isPieceItemType(item->getItemType());
}

bool CPropBox::copyPropSprite(engine::CCSprite** out) const
{
    // `out` is written only on success, so the caller's pointer is unchanged after a false return.
    if (!out || !m_pIcon || !m_pIcon->displayFrame()) return false;
    engine::CCSprite* copy = engine::CCSprite::createWithSpriteFrame(m_pIcon->displayFrame());
    if (!copy) return false;
    if (isItemPiece() && price_sprite && price_sprite->displayFrame()) {
        engine::CCSprite* mark = engine::CCSprite::createWithSpriteFrame(price_sprite->displayFrame());
        if (mark) {
            // With its anchor at the corner and no position set, the mark sits at the copy's lower
            // left. As a child it moves and scales with the copy.
            mark->setAnchorPoint(engine::CCPoint(0, 0));
            copy->addChild(mark);
        }
    }
    *out = copy;
    return true;
}

void CPropBox::visableBlink(bool on) { nodetext::show(BlinkEffectNode, on); }

void CPropBox::onCheckClicked(engine::CCObject*)
{
    // A special card has no detail: the tap names it.
    if (m_card.kind == p_treaHouse_card::kLampBurst || m_card.kind == p_treaHouse_card::kDouble) {
        QD_Message::toast(m_card.kind == p_treaHouse_card::kDouble ? kDoubleText : kLampBurstText);
        return;
    }
    if (m_card.kind != p_treaHouse_card::kPrize) return;
    engine::CCScene* running = engine::CCDirector::sharedDirector()->getRunningScene();
    if (!running) return;
    engine::CCNode* detail = nullptr;
    if (m_card.rewardType == 1) {
        detail = QD_LayerGerDetail::create(static_cast<int>(m_card.value & 0xFFFF), 1);
    } else {
        const uint16_t id = m_card.rewardType == 2 ? static_cast<uint16_t>(m_card.value & 0xFFFF)
                                                   : QD_KingTreasuresEventManager::currencyItem(m_card.rewardType);
        // A currency without an item has no detail to open, so the tap ends here.
        if (id == 0) return;
        detail = JN_LayerItemDetail::createByType(id);
    }
    if (detail) running->addChild(detail, 4);
}
