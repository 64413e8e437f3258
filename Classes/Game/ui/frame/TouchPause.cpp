#include "ui/frame/TouchPause.h"

#include "cocoa/CCArray.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"

void TouchPause::pauseOutside(engine::CCNode* window)
{
    resume();
    if (!window) return;
    // The window's branch of the scene: the scene child that holds it.
    engine::CCNode* branch = window;
    while (branch->getParent() && branch->getParent()->getParent()) branch = branch->getParent();
    engine::CCNode* scene = branch->getParent();
    if (!scene) return;
    // The branches drawn before it (lower z-order, or the same one and added
    // earlier) lie under the window; those drawn after it (a tutorial's
    // pointer, a pop-up) stay as they are.
    engine::CCArray* branches = scene->getChildren();
    const unsigned int count = branches ? branches->count() : 0;
    const unsigned int at = branches ? branches->indexOfObject(branch) : 0;
    for (unsigned int i = 0; i < count; ++i) {
        auto* other = static_cast<engine::CCNode*>(branches->objectAtIndex(i));
        if (other == branch) continue;
        const bool under = other->getZOrder() < branch->getZOrder() ||
                           (other->getZOrder() == branch->getZOrder() && i < at);
        if (under) collect(other, window);
    }
    collect(branch, window);
}

void TouchPause::collect(engine::CCNode* node, engine::CCNode* window)
{
    if (node == window) return;
    if (auto* layer = dynamic_cast<engine::CCLayer*>(node); layer && layer->isTouchEnabled()) {
        layer->setTouchEnabled(false);
        layer->retain();
        m_paused.push_back(layer);
    }
    if (engine::CCArray* children = node->getChildren())
        for (unsigned int i = 0; i < children->count(); ++i)
            collect(static_cast<engine::CCNode*>(children->objectAtIndex(i)), window);
}

void TouchPause::resume()
{
    std::vector<engine::CCLayer*> paused;
    paused.swap(m_paused);
    for (engine::CCLayer* layer : paused) {
        if (!layer->isTouchEnabled()) layer->setTouchEnabled(true);
        layer->release();
    }
}
