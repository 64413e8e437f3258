#pragma once

// The full-screen touch shield the social windows put under their layouts,
// so nothing beneath them reacts.

#include "CCDirector.h"
#include "frame/NSGameHelper.h"
#include "frame/QD_MessageBox3.h"

namespace socialui {

/// Adds the shield (a waiting-box layer with its children removed, touch
/// priority 0) to `window`, centred on the screen.
inline void addTouchShield(engine::CCNode* window)
{
    QD_MessageBox3* shield = NSGameHelper::createDisableTouchLayer();
    if (!shield) return;
    const engine::CCSize size = engine::CCDirector::sharedDirector()->getWinSize();
    shield->setPosition(engine::CCPoint(size.width / 2, size.height / 2));
    window->addChild(shield);
}

}  // namespace socialui
