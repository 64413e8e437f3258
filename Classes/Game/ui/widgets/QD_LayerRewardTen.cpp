/*
 * Shows a list of up to ten rewards as a window of cards with names and amounts. init copies the
 * caller's list, loads the layout, plays a sound and then calls onResetWnd to fill the slots.
 * Loading the layout passes its named nodes to onAssignCCBMemberVariable, which fills three
 * parallel arrays; one index i picks the slot, the label and the card holder of the same reward.
 * Filling therefore has to come after loading.
 */
#include "ui/widgets/QD_LayerRewardTen.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Common/QD_GameInfo.h"
#include "cocoa/CCArray.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "ui/frame/QD_MessageBox3.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/base/QD_Audio.h"
#include "model/player/GerTemplete.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"
#include "model/player/QD_GerManager.h"
#include "ui/widgets/QD_ItemCard.h"
#include "ui/widgets/QD_NodeGerCard.h"
#include "model/player/RewardTempleteValue.h"

// If init fails, the reference made by new is released here. On success the pool holds it, so the
// caller must add or retain the pop-up before the pool drains.
QD_LayerRewardTen* QD_LayerRewardTen::create(engine::CCArray* values, unsigned char type)
{
    auto* popup = new QD_LayerRewardTen();
    if (!popup->init(values, type)) {
        popup->release();
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

QD_LayerRewardTen::~QD_LayerRewardTen()
{
    for (int i = 0; i < kSlots; ++i) {
        releaseMember(m_pSlots[i]);
        releaseMember(m_pNames[i]);
        releaseMember(m_pCards[i]);
    }
    releaseMember(m_pValues);
}

bool QD_LayerRewardTen::init(engine::CCArray* values, unsigned char type)
{
    if (!QD_LayerWindow::init()) return false;
    // Added before the layout's root: both have the default z-order, so the root is drawn above
    // it.
    if (QD_MessageBox3* shield = NSGameHelper::createDisableTouchLayer()) addChild(shield);
    m_nType = type;
    // The window has its own array of the same reward objects, so adding to or clearing the
    // caller's list later changes nothing here. A null list gives an empty array and a window with
    // no slots.
    m_pValues = new engine::CCArray();
    if (values) m_pValues->addObjectsFromArray(values);
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    const std::string sound = QD_GameInfo::GetConfigValue("background_music.xml", kSoundRow, "filepath");
    if (!sound.empty()) QD_Audio::getInstance()->playEffect(sound.c_str(), false);
    onResetWnd();
    return true;
}

// Hides every slot before showing one per value, so a repeated call leaves no stale slot visible.
// With three values, slots 0 to 2 are shown and 3 to 9 stay hidden.
void QD_LayerRewardTen::onResetWnd()
{
    for (engine::CCNode* slot : m_pSlots)
        if (slot) slot->setVisible(false);
    const unsigned int count = m_pValues ? m_pValues->count() : 0;
    for (unsigned int i = 0; i < count && i < static_cast<unsigned int>(kSlots); ++i) {
        // Shown before the value is resolved: a reward skipped by a continue below still holds its
        // place, and the later ones do not move up.
        if (m_pSlots[i]) m_pSlots[i]->setVisible(true);
        auto* value = dynamic_cast<RewardTempleteValue*>(m_pValues->objectAtIndex(i));
        if (!value) continue;
        engine::CCNode* holder = m_pCards[i];
        engine::CCLabelTTF* label = m_pNames[i];
        std::string name;
        int star = 0;
        if (value->getType() == 1) {
            ItemTemplete* item = ItemManager::getInstance()->getItemTempleteByID(value->getValueID());
            if (!item) continue;
            if (holder) {
                // Emptying the holder first keeps a second call from stacking a new card on the
                // old one.
                holder->removeAllChildrenWithCleanup(true);
                if (QD_ItemCard* card = QD_ItemCard::create(0)) {
                    card->setItemID(value->getValueID());
                    holder->addChild(card);
                }
            }
            name = item->getName();
            star = item->getItemStar();
        } else if (value->getType() == 2) {
            GerTemplete* ger = QD_GerManager::getInstance()->getGerTempleteByID(value->getValueID());
            if (!ger) continue;
            if (holder) {
                holder->removeAllChildrenWithCleanup(true);
                if (QD_NodeGerCard* card = QD_NodeGerCard::createWithType(value->getValueID())) holder->addChild(card);
            }
            const char* first = ger->getGerName(1);
            // A std::string must not be built from a null pointer, so a missing name becomes empty
            // text.
            name = first ? first : "";
            star = ger->getGerStar();
        } else {
            continue;
        }
        if (label) {
            // A name "Sword" with number 3 reads "Sword*3".
            label->setString((name + "*" + std::to_string(value->getNumber())).c_str());
            NSGameHelper::setQualityColor(label, star);
            // A long name is drawn smaller to stay within its column.
            label->setScale(1.0f);
            const float width = label->getContentSize().width;
            // A label 160 wide is scaled by 120 / 160 = 0.75; one of 120 or less keeps scale 1.
            if (width > kNameWidth) label->setScale(kNameWidth / width);
        }
    }
}

bool QD_LayerRewardTen::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this || !name) return false;
    // Sixteen characters hold the longest name, "slot10", with its terminator. Layout names count
    // from 1 and the arrays from 0, so "card10" lands in m_pCards[9].
    char member[16];
    for (int i = 0; i < kSlots; ++i) {
        std::snprintf(member, sizeof member, "slot%d", i + 1);
        if (bindMember(name, member, node, m_pSlots[i])) return true;
        std::snprintf(member, sizeof member, "name%d", i + 1);
        if (bindMember(name, member, node, m_pNames[i])) return true;
        std::snprintf(member, sizeof member, "card%d", i + 1);
        if (bindMember(name, member, node, m_pCards[i])) return true;
    }
    return false;
}

engine::CallFuncOSelector QD_LayerRewardTen::onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*)
{
    return nullptr;
}

engine::ControlSelector QD_LayerRewardTen::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCommitClicked") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerRewardTen::onCommitClicked);
    return nullptr;
}

void QD_LayerRewardTen::onCommitClicked(engine::CCObject*, unsigned int) { popLayer(false); }
