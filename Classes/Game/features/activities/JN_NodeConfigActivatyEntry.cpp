/*
 * Dresses a strip button as one configured activity and opens that activity's page on a tap.
 * init() looks the activity up by id for its icon and name; the tap looks it up again, then either
 * shows the page at once or requests the entries, and finally makes this button the chosen one.
 */
#include "features/activities/JN_NodeConfigActivatyEntry.h"

#include "cocoa/CCArray.h"
#include "ui/nav/CCFunctionInterface.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "features/activities/JN_ActivatyMainLayer.h"
#include "features/activities/JN_ActivatyManager.h"
#include "features/activities/JN_ConfigActivatyInterface.h"
#include "model/activities/QD_MoneyEevntData.h"
#include "model/activities/QD_MoneyEevntManager.h"

namespace {

engine::CCSpriteFrame* configEntryFrameOf(engine::CCNode* image)
{
    auto* sprite = dynamic_cast<engine::CCSprite*>(image);
    return sprite ? sprite->displayFrame() : nullptr;
}

void keepConfigEntryFrame(engine::CCSpriteFrame* frame, engine::CCSpriteFrame*& slot)
{
    // Retain comes before release, so storing the frame already in the slot cannot free it. A null
    // frame just empties the slot.
    if (frame) frame->retain();
    if (slot) slot->release();
    slot = frame;
}

}  // namespace

bool JN_NodeConfigActivatyEntry::init()
{
    if (!JN_NodeSubActivatyEntry::init()) return false;
    if (m_pMenuItem) {
        // The base class declares both slots and releases them in its destructor.
        keepConfigEntryFrame(configEntryFrameOf(m_pMenuItem->getNormalImage()), m_pNormalFrame);
        keepConfigEntryFrame(configEntryFrameOf(m_pMenuItem->getSelectedImage()), m_pSelectedFrame);
    }
    QD_MoneyEevntData* activity =
        QD_MoneyEevntManager::getInstance()->getEventDataByActivityID(static_cast<unsigned short>(m_nActivityID));
    // An unknown id still gives a usable button, with the icon and name of the layout.
    if (!activity) return true;
    engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    // The sheet must be in the cache before the icon is looked up by name; an icon not found there
    // leaves the layout's picture.
    frames->addSpriteFramesWithFile(kIconSheet);
    if (m_pIcon)
        if (engine::CCSpriteFrame* icon = frames->spriteFrameByName(activity->getIconName().c_str()))
            m_pIcon->setDisplayFrame(icon);
    if (m_pName) m_pName->setString(activity->getName().c_str());
    return true;
}

void JN_NodeConfigActivatyEntry::onEntranceClicked(engine::CCObject*)
{
    auto* source = dynamic_cast<JN_ConfigActivatyInterface*>(m_pSource);
    if (!source) return;
    // Replacing the hub's window or the chosen button may drop references to this button, so it
    // holds itself until the end of the tap.
    retain();
    const auto id = static_cast<unsigned short>(m_nActivityID);
    QD_MoneyEevntManager* events = QD_MoneyEevntManager::getInstance();
    if (QD_MoneyEevntData* activity = events->getEventDataByActivityID(id)) {
        if (activity->getUnitList()->count() > 0) {
            QD_Message::sharedQD_Message()->removeALLMessage();
            // The page is created only when the hub is the current window, so none is built
            // without a place to go.
            if (auto* hub =
                    dynamic_cast<JN_ActivatyMainLayer*>(NSGameFunction::CCFunctionInterface::getCurrentFunctionWnd()))
                hub->setCurActivaty(source->createFunctionDialog(m_nActivityID));
        } else {
            // Without entries there is nothing to show yet, so the hub keeps its present window
            // and only the request goes out.
            events->cs_activity_info(id);
        }
    }
    // Reached in each of the cases above, so the button is chosen even while its entries are still
    // being requested.
    JN_ActivatyManager::getInstance()->lockEntry(this);
    release();
}
