/*
 * Holds windows waiting to be shown and puts the front one over the main scene. Producers fill the
 * array through the add and insert calls; popFront() then takes one window per call and does not
 * go on to the next by itself. front() and removeFront() are the steps a subclass combines when it
 * shows windows elsewhere. windowOverPage() does not touch the queue: it only inspects the scene,
 * so a caller can ask it before showing something.
 */
#include "ui/frame/JN_GlobelAchievementMsgQueue.h"

#include <vector>

#include "CCDirector.h"
#include "Common/QD_GameInfo.h"
#include "cocoa/CCArray.h"
#include "ui/frame/QD_LayerWindow.h"
#include "ui/frame/QD_MessageBox2.h"
#include "ui/frame/QD_MessageBox3.h"
#include "model/base/QD_Audio.h"
#include "ui/frame/MainSceneNavigator.h"

namespace {

/// Half the window's size, read once.
engine::CCPoint windowCentre()
{
    // Computed on the first call and kept, so a later change of window size does not move the
    // centre.
    static const engine::CCPoint centre = [] {
        const engine::CCSize size = engine::CCDirector::sharedDirector()->getWinSize();
        return engine::CCPoint(size.width / 2, size.height / 2);
    }();
    return centre;
}

/// Whether `window` holds a shown touch shield of its own.
bool shieldsTouches(QD_LayerWindow* window)
{
    engine::CCArray* children = window->getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i) {
        auto* child = static_cast<engine::CCNode*>(children->objectAtIndex(i));
        // Only direct children are checked; a shield deeper in the window does not count.
        if (child->isVisible() && dynamic_cast<QD_MessageBox3*>(child)) return true;
    }
    return false;
}

}  // namespace

JN_GlobelAchievementMsgQueue::JN_GlobelAchievementMsgQueue()
{
    m_pQueue = new engine::CCArray();
    m_pQueue->init();
}

JN_GlobelAchievementMsgQueue::~JN_GlobelAchievementMsgQueue() { m_pQueue->release(); }

void JN_GlobelAchievementMsgQueue::addMsgWnd(QD_LayerWindow* window)
{
    if (window) m_pQueue->addObject(window);
}

void JN_GlobelAchievementMsgQueue::addMsgWndQueue(engine::CCArray* windows)
{
    if (!windows) return;
    for (unsigned int i = 0; i < windows->count(); ++i) {
        auto* window = dynamic_cast<QD_LayerWindow*>(windows->objectAtIndex(i));
        // Windows added before the wrong element stay queued; the ones after it are not looked at.
        if (!window) return;
        m_pQueue->addObject(window);
    }
}

void JN_GlobelAchievementMsgQueue::insertAtIndex(QD_LayerWindow* window, int index)
{
    // With 3 windows queued, indexes 0 to 3 are accepted, and 3 appends.
    if (!window || index < 0 || index > msgCount()) return;
    m_pQueue->insertObject(window, static_cast<unsigned int>(index));
}

int JN_GlobelAchievementMsgQueue::msgCount() const { return static_cast<int>(m_pQueue->count()); }

void JN_GlobelAchievementMsgQueue::clearMsg() { m_pQueue->removeAllObjects(); }

QD_LayerWindow* JN_GlobelAchievementMsgQueue::front() const
{
    // The static cast holds because the add and insert calls let only QD_LayerWindow objects into
    // the array.
    return m_pQueue->count() ? static_cast<QD_LayerWindow*>(m_pQueue->objectAtIndex(0)) : nullptr;
}

// Needs a queue that is not empty; popFront() calls it only after front() gave a window.
void JN_GlobelAchievementMsgQueue::removeFront() { m_pQueue->removeObjectAtIndex(0); }

bool JN_GlobelAchievementMsgQueue::windowOverPage()
{
    MainSceneNavigator* main = MainSceneNavigator::running();
    if (!main) return false;
    QD_LayerWindow* scene = main->mainSceneWindow();
    // A message box over the scene (a reward's or a result's): a toast would
    // play unseen beneath it.
    if (engine::CCNode* running = scene->getParent()) {
        engine::CCArray* children = running->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i) {
            auto* child = static_cast<engine::CCNode*>(children->objectAtIndex(i));
            if (child->isVisible() && dynamic_cast<QD_MessageBox2*>(child)) return true;
        }
    }
    // A window some page (or a part of one) pushed over itself that holds
    // the touches below it: a reward window, a confirmation.
    std::vector<engine::CCNode*> open{scene};
    while (!open.empty()) {
        engine::CCNode* node = open.back();
        open.pop_back();
        // A hidden node is dropped before its children are pushed, so nothing beneath a hidden
        // page can count.
        if (!node->isVisible()) continue;
        auto* window = dynamic_cast<QD_LayerWindow*>(node);
        auto* below = window ? dynamic_cast<QD_LayerWindow*>(window->getParent()) : nullptr;
        // The window must be the sub layer of another window that is not the main scene, and hold
        // a visible shield. A page placed straight on the main scene does not count even with a
        // shield, while a shielded window that this page opened as its sub layer does.
        if (below && below != scene && below->getSubLayer() == window && shieldsTouches(window)) return true;
        if (engine::CCArray* children = node->getChildren())
            for (unsigned int i = 0; i < children->count(); ++i)
                open.push_back(static_cast<engine::CCNode*>(children->objectAtIndex(i)));
    }
    return false;
}

void JN_GlobelAchievementMsgQueue::popFront()
{
    QD_LayerWindow* window = front();
    if (!window) return;
    MainSceneNavigator* main = MainSceneNavigator::running();
    if (!main) return;
    // The scene takes its reference before removeFront() drops the queue's. The other order could
    // destroy the window, as the queue may hold the last one.
    main->mainSceneWindow()->addChild(window, kMainSceneZOrder);
    window->setPosition(windowCentre());
    const std::string sound = QD_GameInfo::GetConfigValue("background_music.xml", kSoundEntry, "filepath");
    // Without a configured path the window still shows, only silently.
    if (!sound.empty()) QD_Audio::getInstance()->playEffect(sound.c_str(), false);
    removeFront();
}
