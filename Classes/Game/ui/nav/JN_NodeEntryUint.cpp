/*
 * Opens or locks an entrance by comparing the role's level with the need level in its type's row,
 * and answers a tap by the result. A refresh calls setEnable() or setDisable(); both go through
 * applyUnitLook(), which swaps the pictures and records the state that the tap reads later. A
 * newly set type therefore needs a refresh before the tap follows its level.
 */
#include "ui/nav/JN_NodeEntryUint.h"

#include "ui/tutorial/QD_TutorialManager.h"
#include "cocoa/CCString.h"
#include "model/base/NSGameHelper.h"
#include "model/base/QD_Message.h"
#include "model/main/JN_FunctionConfigure.h"
#include "model/main/JN_FunctionItem.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "model/player/QD_RoleData.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

namespace {

const JN_FunctionItem* itemOfType(int type)
{
    return JN_FunctionConfigure::getInstance()->queryFunctionItemByType(static_cast<unsigned short>(type));
}

}  // namespace

void JN_NodeEntryUint::onResetWnd()
{
    if (const JN_FunctionItem* item = itemOfType(m_nFunctionType)) {
        // With a need level of 10, a role at 9 gets the locked look and one at 10 the open look.
        if (QD_RoleData::getInstance()->getLevel() < item->getNeedLevel()) {
            setDisable();
        } else {
            setEnable();
        }
    }
    hideStatusNodes();
}

void JN_NodeEntryUint::applyUnitLook(bool enabled)
{
    JN_FunctionConfigure::loadResource2SpriteCache();
    if (const JN_FunctionItem* item = itemOfType(m_nFunctionType)) {
        const std::string& icon = enabled ? item->getEnableFile() : item->getDisableFile();
        engine::CCSpriteFrame* frame =
            icon.empty() ? nullptr : engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(icon.c_str());
        // Without a frame the former icon stays, while the name plate and the state below still
        // change.
        if (frame && getMenuIcon()) {
            getMenuIcon()->setNormalSpriteFrame(frame);
            getMenuIcon()->setSelectedSpriteFrame(frame);
            getMenuIcon()->setDisabledSpriteFrame(frame);
        }
        NSGameHelper::setSpriteFrameWithFrameCache(
            getNamePlate(), (enabled ? item->getNameEnable() : item->getNameDisable()).c_str());
    }
    m_bEnabled = enabled;
}

void JN_NodeEntryUint::setEnable() { applyUnitLook(true); }

void JN_NodeEntryUint::setDisable() { applyUnitLook(false); }

void JN_NodeEntryUint::onEntranceClicked(engine::CCObject*)
{
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    // Done before the state is looked at, so a tap on a locked entrance completes the step too.
    if (tutorial->getIsOpen()) tutorial->triggerComplete(false);
    if (m_bEnabled) {
        goFunction();
        return;
    }
    if (const JN_FunctionItem* item = itemOfType(m_nFunctionType)) {
        engine::CCString* text =
            engine::CCString::createWithFormat("%s将在%d级开放", item->getFunctionName().c_str(), item->getNeedLevel());
        QD_Message::sharedQD_Message()->showMessage(text->getCString());
    }
}
