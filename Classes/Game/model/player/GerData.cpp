#include "player/GerData.h"

#include "cocoa/CCArray.h"
#include "player/GerTemplete.h"
#include "player/QD_GerManager.h"

GerData::GerData() : m_attributes(new engine::CCArray()) {}

GerData::~GerData() { m_attributes->release(); }

uint8_t GerData::getTemplateStar() const
{
    GerTemplete* templete = QD_GerManager::getInstance()->getGerTempleteByID(m_nGerTypeID);
    return templete != nullptr ? templete->getGerStar() : 0;
}
