/*
 * Builds a node that shows one card image. create hands the kind and rank to initCard, which goes
 * from template to file name to sprite frame; a failure at any step makes create return null.
 */
#include "player/QD_NodeGerCard.h"

#include "frame/NSGameHelper.h"
#include "player/GerTemplete.h"
#include "player/QD_GerManager.h"
#include "sprite_nodes/CCSprite.h"

QD_NodeGerCard* QD_NodeGerCard::create(short typeID, int rank)
{
    auto* card = new QD_NodeGerCard();
    if (!card->initCard(typeID, rank)) {
        // Gives up the reference that new made, since autorelease was not reached.
        card->release();
        return nullptr;
    }
    card->autorelease();
    return card;
}

bool QD_NodeGerCard::initCard(short typeID, int rank)
{
    GerTemplete* ger = QD_GerManager::getInstance()->getGerTempleteByID(static_cast<unsigned short>(typeID));
    if (!ger || rank < 0) return false;
    const char* file = ger->getGerCard(static_cast<unsigned short>(NSGameHelper::getShapeTypeByRank(rank)));
    engine::CCSpriteFrame* frame = file ? NSGameHelper::createSpriteFrame(file) : nullptr;
    if (!frame) return false;
    m_cardFile = file;
    addChild(engine::CCSprite::createWithSpriteFrame(frame));
    return true;
}
