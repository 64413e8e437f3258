/*
 * Builds the feedback entrance button, which refuses to exist without a feedback interface behind
 * it.
 */
#include "features/social/JN_FeedBackEntrance.h"

#include "features/social/JN_FeedBackInterface.h"

JN_FeedBackEntrance* JN_FeedBackEntrance::create(JN_FeedBackInterface* feedback)
{
    auto* entrance = new JN_FeedBackEntrance();
    // The source goes in before init, and a refused source skips init altogether.
    if (!entrance->setDataSource(feedback) || !entrance->init()) {
        entrance->release();
        return nullptr;
    }
    entrance->autorelease();
    return entrance;
}

bool JN_FeedBackEntrance::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    if (!dynamic_cast<JN_FeedBackInterface*>(source)) return false;
    m_pDataSource = source;
    holdDataSource(source);
    return true;
}
