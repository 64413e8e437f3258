/*
 * Fills a step with its ids; it starts not passed and is returned autoreleased.
 */
#include "campaign/QD_TutorialTemplete.h"

QD_TutorialTemplete* QD_TutorialTemplete::create(int id, int tagId, int previousId)
{
    auto* step = new QD_TutorialTemplete();
    step->m_nID = id;
    step->m_nTagID = tagId;
    step->m_nPreviousID = previousId;
    step->autorelease();
    return step;
}
