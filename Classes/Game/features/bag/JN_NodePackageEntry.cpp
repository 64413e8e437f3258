/*
 * Sets the badge of the bag's item entrance each time the window resets. onResetWnd() takes its
 * number from countBoxStacks(), which walks the item store's list of other items.
 */
#include "features/bag/JN_NodePackageEntry.h"

#include <string>

#include "cocoa/CCArray.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/player/ItemData.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"

int JN_NodePackageEntry::countBoxStacks()
{
    ItemManager* items = ItemManager::getInstance();
    engine::CCArray* others = items->m_pOtherArray;
    if (others == nullptr) return 0;
    int boxes = 0;
    for (engine::CCObject* object : *others) {
        auto* item = dynamic_cast<ItemData*>(object);
        if (item == nullptr) break;
        int type = item->getItemType();
        // A record without a type of its own takes the one of its template; lacking that too, it
        // stays 0 and is not counted.
        if (type == 0)
            if (ItemTemplete* templ = items->getItemTempleteByID(item->getItemID())) type = templ->getItemType();
        if (type == kBoxType) ++boxes;
    }
    return boxes;
}

void JN_NodePackageEntry::onResetWnd()
{
    // The base reset runs first, so the flag and event states set below are the ones that last.
    JN_NodeHoverEntry::onResetWnd();
    const int boxes = countBoxStacks();
    if (engine::CCNode* flag = getNodeFlag2()) flag->setVisible(boxes > 0);
    if (boxes > 0 && getTxtFlag2() != nullptr) getTxtFlag2()->setString(std::to_string(boxes).c_str());
    if (engine::CCNode* event = getNodeEvent()) event->setVisible(false);
}
