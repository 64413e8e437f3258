/*
 * Holds an owned general's attribute list and finds its star through the template store.
 */
#include "model/player/GerData.h"

#include "cocoa/CCArray.h"
#include "model/player/GerTemplete.h"
#include "model/player/QD_GerManager.h"

GerData::GerData() : m_attributes(new engine::CCArray()) {}

GerData::~GerData() { m_attributes->release(); }

uint8_t GerData::getTemplateStar() const
{
    // Looked up at each call, so a changed type id takes effect at once.
    GerTemplete* templete = QD_GerManager::getInstance()->getGerTempleteByID(m_nGerTypeID);
    return templete != nullptr ? templete->getGerStar() : 0;
}
