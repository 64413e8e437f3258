/*
 * Makes autoreleased step states, which a holder must retain to keep.
 */
#include "ui/tutorial/QD_TutorialData.h"

QD_TutorialData* QD_TutorialData::create(int id)
{
    auto* state = new QD_TutorialData();
    state->m_nTypeID = id;
    state->autorelease();
    return state;
}
