/*
 * Moves the rows of the list through the window with chained actions. show() sends the units in
 * one after another, onUnitReached() makes each wait and leave, and onUnitMovedOut() hides it and
 * closes the list after the last. The units must be children tagged from 0 up before show() is
 * called, because the tags set both the order and the end.
 */
#include "ui/frame/QD_MessageListWnd.h"

#include "CCDirector.h"
#include "actions/CCCallFuncN.h"
#include "actions/CCDelayTime.h"
#include "actions/CCMoveTo.h"
#include "actions/CCSequence.h"
#include "actions/CCShow.h"
#include "model/base/LayoutReading.h"
#include "model/base/PopupTags.h"
#include "ui/frame/QD_MsgListDelegate.h"

namespace {

engine::CCSize listWindowSize() { return engine::CCDirector::sharedDirector()->getWinSize(); }

}  // namespace

QD_MessageListWnd* QD_MessageListWnd::create() { return createWithInit<QD_MessageListWnd>(); }

void QD_MessageListWnd::show(int units)
{
    m_nUnits = units;
    const engine::CCSize window = listWindowSize();
    // The first row stops at 70 % of the window height and each next one lower by the height of
    // the row before it: in a 960 high window with rows of 40 they stop at 672, 632, 592.
    float targetY = 0.7f * window.height;
    for (int i = 0; i < units; ++i) {
        engine::CCNode* unit = getChildByTag(i);
        if (!unit) continue;
        const engine::CCSize size = unit->getContentSize();
        const float x = window.width / 2 - size.width / 2;
        unit->setPosition(engine::CCPoint(x, -size.height));
        unit->setVisible(false);
        // Row i starts after i x 0.2 s and flies for 0.2 s, so row 2 arrives at 0.6 s. It stays
        // hidden below the bottom edge until its turn.
        unit->runAction(engine::CCSequence::create(
            engine::CCDelayTime::create(kStagger * i), engine::CCShow::create(),
            engine::CCMoveTo::create(kStagger, engine::CCPoint(x, targetY)),
            engine::CCCallFuncN::create(this, static_cast<engine::CallFuncNSelector>(&QD_MessageListWnd::onUnitReached))));
        targetY -= size.height;
    }
}

void QD_MessageListWnd::onUnitReached(engine::CCNode* unit)
{
    const float leaveY = listWindowSize().height + unit->getContentSize().height;
    // The wait is the same for all rows, which keeps their departures 0.2 s apart like their
    // arrivals. With 3 rows it is 2 x 0.2 + 1.5 = 1.9 s: the first leaves at 2.1 s, 1.5 s after
    // the last has arrived, and the last at 2.5 s.
    unit->runAction(engine::CCSequence::create(
        engine::CCDelayTime::create((m_nUnits - 1) * kStagger + kStay),
        engine::CCMoveTo::create(kStagger, engine::CCPoint(unit->getPositionX(), leaveY)),
        engine::CCCallFuncN::create(this, static_cast<engine::CallFuncNSelector>(&QD_MessageListWnd::onUnitMovedOut))));
}

void QD_MessageListWnd::onUnitMovedOut(engine::CCNode* unit)
{
    unit->setVisible(false);
    // The highest tag leaves last, so the other rows only hide here.
    if (unit->getTag() != m_nUnits - 1) return;
    // The listener is called while the list is still attached, as getParent() is needed to find
    // it. Removal comes last and through the pop-up helper, because this code runs inside an
    // action of one of the list's own children.
    if (auto* listener = dynamic_cast<QD_MsgListDelegate*>(getParent())) listener->onListRemoved();
    stopAllActions();
    popup::removeFromInsideCallback(this);
}
