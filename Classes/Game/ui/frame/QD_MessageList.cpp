/*
 * Builds the flying row list from an array of row objects and starts it. Each accepted row
 * supplies a detail layer, which goes onto a new unit, and the unit joins the list window under a
 * running tag. The finished list is attached to the parent, and show() then takes over the
 * movement and the clean-up.
 */
#include "ui/frame/QD_MessageList.h"

#include "CCDirector.h"
#include "cocoa/CCArray.h"
#include "ui/frame/QD_MessageBox3.h"
#include "ui/frame/QD_MessageDetail.h"
#include "ui/frame/QD_MessageListWnd.h"
#include "ui/frame/QD_MessageUnit.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/CCCommon.h"

void QD_MessageList::showMessageDetail(engine::CCArray* rows, engine::CCNode* parent)
{
    if (!engine::CCDirector::hasSharedDirector()) return;
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    if (!parent) parent = director->getRunningScene();
    if (!parent || !rows) {
        engine::CCLog("QD_MessageList: no rows or nowhere to show them");
        return;
    }
    const engine::CCSize window = director->getWinSize();
    QD_MessageListWnd* list = QD_MessageListWnd::create();
    list->setContentSize(engine::CCSize(0.7f * window.width, window.height));

    // An invisible blocker that claims the touches of priority 0 and above
    // while the rows show.
    if (QD_MessageBox3* blocker = QD_MessageBox3::create()) {
        blocker->setTouchPriority(0);
        // Only the box's touch handling is wanted, so its visible content goes.
        blocker->removeAllChildrenWithCleanup(true);
        blocker->setTouchEnabled(true);
        blocker->ignoreAnchorPointForPosition(false);
        blocker->setAnchorPoint(engine::CCPoint(0.5f, 0.5f));
        blocker->setPosition(engine::CCPoint(window.width / 2, window.height / 2));
        list->addChild(blocker);
    }

    int units = 0;
    // Elements that are not rows, and units that cannot be made, are skipped without using up a
    // tag. An array of row, other object, row gives the tags 0 and 1. The tags must stay gapless,
    // since the list finds its units by them and ends when the one tagged units - 1 has left.
    for (unsigned int i = 0; i < rows->count(); ++i) {
        auto* row = dynamic_cast<QD_MessageDetail*>(rows->objectAtIndex(i));
        if (!row) continue;
        QD_MessageUnit* unit = QD_MessageUnit::create();
        if (!unit) continue;
        unit->setDetailLayer(row->getDetailLayer());
        list->addChild(unit, 0, units);
        ++units;
    }
    if (units == 0) return;
    parent->addChild(list);
    list->show(units);
}
