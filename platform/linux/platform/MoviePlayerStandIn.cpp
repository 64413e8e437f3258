#include "MoviePlayerStandIn.h"

#include "CCDirector.h"
#include "CCScheduler.h"
#include "CCVideoPlayer.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

MoviePlayerStandIn* MoviePlayerStandIn::create(const std::string& path, double duration) {
    auto* layer = new MoviePlayerStandIn();
    if (!layer->initWithColor(engine::ccColor4B{0, 0, 0, 255})) {
        layer->release();
        return nullptr;
    }
    layer->m_path = path;
    // The layer spans the window; the skip line sits low and centred, in a
    // quiet grey that does not compete with the movie.
    const engine::CCSize size = layer->getContentSize();
    layer->m_pSkipHint = engine::CCLabelTTF::create(kSkipHint, "Helvetica", 24);
    if (layer->m_pSkipHint) {
        layer->m_pSkipHint->setColor(engine::ccColor3B{170, 170, 170});
        layer->m_pSkipHint->setPosition(engine::CCPoint(size.width / 2, size.height * 0.08f));
        layer->m_pSkipHint->setVisible(!CCVideoPlayer::isNoSkip());
        layer->addChild(layer->m_pSkipHint);
    }
    layer->m_duration = duration < 0 ? 0 : duration;
    layer->setTouchMode(engine::kCCTouchesOneByOne);
    layer->setTouchPriority(kTouchPriority);
    layer->setTouchEnabled(true);
    layer->autorelease();
    return layer;
}

void MoviePlayerStandIn::start() {
    if (m_bRunning) return;
    m_bRunning = true;
    engine::CCDirector::sharedDirector()->getScheduler()->scheduleUpdateForTarget(this, 0, false);
}

void MoviePlayerStandIn::stop() {
    if (!m_bRunning) return;
    m_bRunning = false;
    engine::CCDirector::sharedDirector()->getScheduler()->unscheduleUpdateForTarget(this);
    removeFromParentAndCleanup(true);
}

void MoviePlayerStandIn::update(float dt) {
    // The movie covers whatever scene runs; the start-up runs its empty scene
    // only after the movie has started.
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    if (!getParent() && director->getRunningScene()) director->getRunningScene()->addChild(this, kZOrder);
    if (m_pSkipHint) m_pSkipHint->setVisible(!CCVideoPlayer::isNoSkip());
    if (m_bPaused) return;
    m_elapsed += dt;
    if (m_elapsed >= m_duration) {
        // Finishing drops the player's reference; the frame's pool keeps this
        // layer alive until the scheduler is done with it.
        retain();
        autorelease();
        CCVideoPlayer::standInFinished(this);
    }
}

void MoviePlayerStandIn::registerWithTouchDispatcher() {
    engine::CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), true);
}

bool MoviePlayerStandIn::ccTouchBegan(engine::CCTouch*, engine::CCEvent*) {
    m_bTouch = true;
    return true;
}

void MoviePlayerStandIn::ccTouchEnded(engine::CCTouch*, engine::CCEvent*) {
    if (!m_bTouch) return;
    m_bTouch = false;
    retain();
    autorelease();
    CCVideoPlayer::userCancelPlaying();
}
