#include "ui/frame/JN_GlobelAchievementMsgQueue.h"

#include "CCDirector.h"
#include "Common/QD_GameInfo.h"
#include "cocoa/CCArray.h"
#include "ui/frame/QD_LayerWindow.h"
#include "model/base/QD_Audio.h"
#include "ui/frame/MainSceneNavigator.h"

namespace {

/// Half the window's size, read once.
engine::CCPoint windowCentre()
{
    static const engine::CCPoint centre = [] {
        const engine::CCSize size = engine::CCDirector::sharedDirector()->getWinSize();
        return engine::CCPoint(size.width / 2, size.height / 2);
    }();
    return centre;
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
        if (!window) return;
        m_pQueue->addObject(window);
    }
}

void JN_GlobelAchievementMsgQueue::insertAtIndex(QD_LayerWindow* window, int index)
{
    if (!window || index < 0 || index > msgCount()) return;
    m_pQueue->insertObject(window, static_cast<unsigned int>(index));
}

int JN_GlobelAchievementMsgQueue::msgCount() const { return static_cast<int>(m_pQueue->count()); }

void JN_GlobelAchievementMsgQueue::clearMsg() { m_pQueue->removeAllObjects(); }

QD_LayerWindow* JN_GlobelAchievementMsgQueue::front() const
{
    return m_pQueue->count() ? static_cast<QD_LayerWindow*>(m_pQueue->objectAtIndex(0)) : nullptr;
}

void JN_GlobelAchievementMsgQueue::removeFront() { m_pQueue->removeObjectAtIndex(0); }

bool JN_GlobelAchievementMsgQueue::windowOverPage()
{
    MainSceneNavigator* main = MainSceneNavigator::running();
    QD_LayerWindow* page = main ? main->mainSceneWindow()->getSubLayer() : nullptr;
    return page && page->getSubLayer();
}

void JN_GlobelAchievementMsgQueue::popFront()
{
    QD_LayerWindow* window = front();
    if (!window) return;
    MainSceneNavigator* main = MainSceneNavigator::running();
    if (!main) return;
    main->mainSceneWindow()->addChild(window, kMainSceneZOrder);
    window->setPosition(windowCentre());
    const std::string sound = QD_GameInfo::GetConfigValue("background_music.xml", kSoundEntry, "filepath");
    if (!sound.empty()) QD_Audio::getInstance()->playEffect(sound.c_str(), false);
    removeFront();
}
