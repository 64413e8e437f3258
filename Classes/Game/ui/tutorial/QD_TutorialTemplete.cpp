/*
 * Makes autoreleased steps; the form with id and tag builds on the plain one, keeping other
 * defaults.
 */
#include "ui/tutorial/QD_TutorialTemplete.h"

QD_TutorialTemplete* QD_TutorialTemplete::create()
{
    auto* step = new QD_TutorialTemplete();
    step->autorelease();
    return step;
}

QD_TutorialTemplete* QD_TutorialTemplete::create(int id, int tagId)
{
    QD_TutorialTemplete* step = create();
    step->m_nTypeID = id;
    step->m_nTagID = tagId;
    return step;
}
