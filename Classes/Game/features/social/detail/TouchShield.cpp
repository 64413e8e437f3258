/*
 * Gives a window's shield and its own parts touch priorities that put each level in front of the
 * lower ones. In cocos2d-x a smaller priority number is offered the touch first, so both formulas
 * count downwards as the level rises. addTouchShield hangs the shield in the window, and
 * raiseTouches walks a finished node tree to lift its touchable parts over that shield.
 */
#include "features/social/detail/TouchShield.h"

#include "CCDirector.h"
#include "GUI/CCControlExtension/CCControl.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "cocoa/CCArray.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/base/PopupTags.h"
#include "ui/frame/AbovePopupsMark.h"
#include "ui/frame/QD_MessageBox3.h"
#include "menu_nodes/CCMenu.h"

namespace socialui {

// Two numbers a level leave room for the window's own parts: with the pop-ups at -128, level 0
// gives -129 and own parts -130, level 1 gives -131 and -132, and level -14 gives -101 and -102.
int shieldPriority(int level) { return popup::kTouchPriority - 1 - 2 * level; }

int ownPriority(int level) { return shieldPriority(level) - 1; }

void addTouchShield(engine::CCNode* window, int level)
{
    QD_MessageBox3* shield = NSGameHelper::createDisableTouchLayer();
    if (!shield || !window) return;
    shield->setTouchPriority(shieldPriority(level));
    const engine::CCSize size = engine::CCDirector::sharedDirector()->getWinSize();
    shield->setPosition(engine::CCPoint(size.width / 2, size.height / 2));
    window->addChild(shield);
    // A window ahead of the pop-ups lets a box shown over it be answered.
    if (ownPriority(level) < popup::kTouchPriority) window->addChild(AbovePopupsMark::create(ownPriority(level)));
}

void raiseTouches(engine::CCNode* root, int level)
{
    if (!root) return;
    if (dynamic_cast<engine::CCMenu*>(root) || dynamic_cast<engine::extension::CCControl*>(root) ||
        dynamic_cast<engine::extension::CCScrollView*>(root))
        static_cast<engine::CCLayer*>(root)->setTouchPriority(ownPriority(level));
    // Children are visited even under a node that was raised itself, so menus inside a scroll view
    // are reached too.
    if (engine::CCArray* children = root->getChildren())
        for (unsigned int i = 0; i < children->count(); ++i)
            raiseTouches(static_cast<engine::CCNode*>(children->objectAtIndex(i)), level);
}

}  // namespace socialui
