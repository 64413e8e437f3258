/*
 * Shows one treasure slot and passes its button on. setComposeID is the entry point: it looks the
 * id up in the scramble manager, draws the product's name, icon and attributes, then has
 * onResetWnd count the pieces. That count sets the completion flag, which picks the button's text.
 * The click itself is handled by the nearest delegate up the node tree.
 */
#include "features/arena/QD_NodeTreasureUint.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Common/DescriptionCommonUnit.h"
#include "model/arena/QD_TreasureDelegate.h"
#include "model/arena/QD_TreasureScrambleManager.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"
#include "sprite_nodes/CCSprite.h"

namespace {

/// Attribute kinds the slot leaves out (attack and health, shown elsewhere).
bool skipped(int kind) { return kind == 1 || kind == 2; }
/// Kinds given in hundredths of a percent.
bool percentage(int kind) { return kind == 13 || kind == 14; }

}  // namespace

QD_NodeTreasureUint* QD_NodeTreasureUint::create() { return createWithInit<QD_NodeTreasureUint>(); }

QD_NodeTreasureUint::~QD_NodeTreasureUint()
{
    releaseMember(m_pFrame);
    releaseMember(m_pName);
    releaseMember(m_pProgress);
    releaseMember(m_pStatus);
    releaseMember(m_pAttributes);
}

bool QD_NodeTreasureUint::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    return true;
}

bool QD_NodeTreasureUint::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "TreasureFrame", node, m_pFrame) || bindMember(name, "TreasureName", node, m_pName) ||
           bindMember(name, "ComplateProgress", node, m_pProgress) ||
           bindMember(name, "StatusText", node, m_pStatus) || bindMember(name, "TreasureAtt", node, m_pAttributes);
}

engine::CallFuncOSelector QD_NodeTreasureUint::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                             const char* name)
{
    if (target == this && name && std::strcmp(name, "onRobTreasureClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_NodeTreasureUint::onRobTreasureClicked);
    return nullptr;
}

// The lookup comes before any change, so an unknown id leaves the slot showing its former
// treasure.
bool QD_NodeTreasureUint::setComposeID(unsigned short composeId)
{
    const sComposeInformation* entry = QD_TreasureScrambleManager::getInstance()->queryComposeInformation(composeId);
    if (!entry) return false;
    // The id is stored before onResetWnd, which reads it from the member to count the pieces.
    m_nComposeId = composeId;
    setComposeGeneratItemById(entry->productItemId);
    onResetWnd();
    return true;
}

void QD_NodeTreasureUint::setComposeGeneratItemById(unsigned int itemId)
{
    ItemManager* items = ItemManager::getInstance();
    // Item ids are 16 bits wide in the template lookup. A larger id is treated as not found
    // instead of being cut down, where 65537 would turn into 1 and show a different item.
    ItemTemplete* item = itemId <= 0xFFFF ? items->getItemTempleteByID(static_cast<uint16_t>(itemId)) : nullptr;
    if (!item) return;
    if (m_pName) m_pName->setString(item->getName().c_str());
    if (m_pFrame && !item->getIcon().empty()) NSGameHelper::setSpriteFrame(m_pFrame, item->getIcon().c_str());

    std::string text;
    int shown = 0;
    char line[128];
    // The limit counts only attributes that were written. Skipped kinds and kinds without a
    // description take no place, so a map holding kinds 1 and 2 plus four described others still
    // shows all four.
    for (const auto& attribute : item->getAtrributeMap()) {
        if (shown >= kMaxAttributes) break;
        const int kind = static_cast<int>(attribute.first);
        if (skipped(kind)) continue;
        DescriptionCommonUnit* description = items->getItemAttributeCommon(static_cast<uint16_t>(kind));
        if (!description) continue;
        const std::string name = description->queryValue("Name")->toString();
        // A percentage value of 1250 prints as 12.50%, while any other kind prints the integer as
        // it is. snprintf cuts an overlong line to fit the buffer.
        if (percentage(kind))
            std::snprintf(line, sizeof line, "%s:%.2f%%", name.c_str(), attribute.second / 100.0);
        else
            std::snprintf(line, sizeof line, "%s:%d", name.c_str(), attribute.second);
        text += line;
        text += ' ';
        ++shown;
    }
    // The text was built from empty, so an item without attributes to show clears what the label
    // held before.
    if (m_pAttributes) m_pAttributes->setString(text.c_str());
}

// Can be called again at any time to update the count. If the manager does not know the stored id,
// the labels and the completion flag stay as they were.
void QD_NodeTreasureUint::onResetWnd()
{
    QD_TreasureScrambleManager* manager = QD_TreasureScrambleManager::getInstance();
    if (!manager->queryComposeInformation(m_nComposeId)) return;
    unsigned short have = 0, total = 0;
    manager->getComposeProgess(m_nComposeId, have, total);
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", have, total);
    if (m_pProgress) m_pProgress->setString(text);
    // With 3 of 5 pieces the label reads 3/5 and the button offers robbing; with 5 of 5 the flag
    // is set and it offers composing. The flag is set first because the next line reads it back.
    setIsCollectedComplate(have == total);
    if (m_pStatus) m_pStatus->setString(getIsCollectedComplate() ? "合成" : "夺宝");
}

// The slot does not choose between composing and robbing here. It hands itself over, and the
// delegate can read the compose id and the completion flag from it. Only the first delegate found
// is told.
void QD_NodeTreasureUint::onRobTreasureClicked(engine::CCObject*)
{
    if (!getParent()) return;
    // The slot itself, then each ancestor that still has a parent of its own.
    for (engine::CCNode* node = this; node && node->getParent(); node = node->getParent()) {
        if (auto* delegate = dynamic_cast<QD_TreasureDelegate*>(node)) {
            delegate->onControlButtonClicked(this);
            return;
        }
    }
}
