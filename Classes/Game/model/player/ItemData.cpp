/*
 * Answers star and suit questions about an owned item from its template, looked up by m_nItemID;
 * an id without template gives 0 and false.
 */
#include "model/player/ItemData.h"

#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"

uint8_t ItemData::getTemplateStar() const
{
    ItemTemplete* templete = ItemManager::getInstance()->getItemTempleteByID(m_nItemID);
    return templete != nullptr ? templete->getItemStar() : 0;
}

bool ItemData::isSuitPart(int suit) const
{
    ItemTemplete* templete = ItemManager::getInstance()->getItemTempleteByID(m_nItemID);
    return templete != nullptr && templete->getSuitID() == suit;
}
