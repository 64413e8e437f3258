/*
 * Gives a feature its default route from a tap, a level-up or a server reply to its own overrides.
 * A tap passes the level gate, builds the window through createFunctionDialog and puts it in the
 * main scene's content slot. A level-up builds an unlock tip and adds it to the running scene, and
 * a reply is split into id and body before onMsgDeliver sees it. The static helpers look up the
 * running navigator on each call, so they hold no state.
 */
#include "ui/nav/CCFunctionInterface.h"

#include "CCDirector.h"
#include "Common/SocketResponse.h"
#include "cocoa/CCString.h"
#include "model/base/QD_Message.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "model/main/JN_FunctionConfigure.h"
#include "model/main/JN_FunctionItem.h"
#include "ui/frame/MainSceneNavigator.h"
#include "ui/frame/WindowTutorial.h"
#include "ui/nav/JN_FunctionActivatedTip.h"
#include "model/player/QD_RoleData.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "textures/CCTextureCache.h"

namespace NSGameFunction {

void CCFunctionInterface::onEntryClicked(engine::CCObject*)
{
    // Comes before the level gate, so a tap refused for its level still completes the step.
    windowtutorial::completeOpenStep();
    const JN_FunctionItem* item =
        JN_FunctionConfigure::getInstance()->queryFunctionItemByType(static_cast<unsigned short>(getFunctionType()));
    // A type without a configuration item opens nothing and shows no message.
    if (!item) return;
    // With a need level of 10, level 9 gets the message and level 10 passes.
    if (QD_RoleData::getInstance()->getLevel() < item->getNeedLevel()) {
        engine::CCString* text = engine::CCString::createWithFormat("训练师，此功能%d级开放", item->getNeedLevel());
        QD_Message::sharedQD_Message()->showMessage(text->getCString());
        return;
    }
    // A null window leaves the current one in the slot.
    if (QD_LayerWindow* window = createFunctionDialog()) replaceMainSceneSubLayer(window);
}

bool CCFunctionInterface::onRoleLevelUp(int level)
{
    QD_LayerWindow* tip = createFunctionTipsByLevel(level);
    if (!tip) return false;
    // A subclass may override the factory and return a tip that is not bound yet; for one already
    // bound to this interface the call changes nothing.
    if (auto* activated = dynamic_cast<JN_FunctionActivatedTip*>(tip)) activated->setFunctionInterface(this);
    if (engine::CCDirector::hasSharedDirector()) {
        if (engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene())
            scene->addChild(tip, kTipZOrder);
    }
    return true;
}

void CCFunctionInterface::onServerMsgRecv(engine::CCNode*, void* response)
{
    int messageId = 0;
    SerBuffer* buffer = nullptr;
    // A reply whose header cannot be read is dropped here.
    if (readReplyHeader(static_cast<SocketResponse*>(response), messageId, buffer)) onMsgDeliver(messageId, buffer);
}

QD_LayerWindow* CCFunctionInterface::createFunctionTipsByLevel(int level)
{
    const JN_FunctionItem* item =
        JN_FunctionConfigure::getInstance()->queryFunctionItemByType(static_cast<unsigned short>(getFunctionType()));
    // The level must match exactly: with a need level of 10, both 9 and 11 give null, so the tip
    // does not return at later levels.
    if (!item || level != item->getNeedLevel() || item->getActivateCcbi().empty()) return nullptr;
    JN_FunctionActivatedTip* tip = JN_FunctionActivatedTip::create(item->getActivateCcbi().c_str());
    if (tip) tip->setFunctionInterface(this);
    return tip;
}

void CCFunctionInterface::replaceMainSceneSubLayer(QD_LayerWindow* window)
{
    if (MainSceneNavigator* main = MainSceneNavigator::running()) main->mainSceneWindow()->replaceSubLayer(window);
}

void CCFunctionInterface::replaceMainSceneLayer(QD_LayerWindow* window)
{
    if (MainSceneNavigator* main = MainSceneNavigator::running()) main->replaceMainLayer(window);
}

void CCFunctionInterface::goFunctionHome()
{
    if (MainSceneNavigator* main = MainSceneNavigator::running()) main->goLayerHome();
}

QD_LayerWindow* CCFunctionInterface::getCurrentFunctionWnd()
{
    return MainSceneNavigator::currentWindow();
}

void CCFunctionInterface::removeUnusedResource()
{
    // Frames go first: a cached frame retains its texture, which would otherwise still count as
    // used in the next call.
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->removeUnusedSpriteFrames();
    engine::CCTextureCache::sharedTextureCache()->removeUnusedTextures();
}

}  // namespace NSGameFunction
