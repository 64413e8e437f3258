/*
 * Gives the exploration panels their shared clock, countdown text, window lookup and reply
 * opening. The lookups climb the parents first and fall back to the running scene's tags, so they
 * also work for a node outside the container.
 */
#include "features/campaign/detail/ExplorePanels.h"

#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "CCDirector.h"
#include "features/campaign/QD_LayerMainCampaign.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "model/base/PrintedText.h"
#include "model/player/detail/Request.h"

namespace explorepanel {

int64_t serverTime() { return SocketClient::getInstance()->getServerTime(); }

// For example, 7325 s gives "2:02:05".
std::string clockText(int64_t seconds)
{
    if (seconds < 0) seconds = 0;
    return printedText("%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                       static_cast<long long>(seconds % 3600 / 60), static_cast<long long>(seconds % 60));
}

QD_LayerMainCampaign* containerOf(engine::CCNode* node)
{
    if (auto* found = nearestAncestor<QD_LayerMainCampaign>(node)) return found;
    engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
    engine::CCNode* main = scene ? scene->getChildByTag(kMainSceneTag) : nullptr;
    return main ? dynamic_cast<QD_LayerMainCampaign*>(main->getChildByTag(kContainerTag)) : nullptr;
}

QD_LayerWindow* explorationWindowOf(engine::CCNode* node)
{
    QD_LayerMainCampaign* container = containerOf(node);
    return container ? dynamic_cast<QD_LayerWindow*>(container->getChildByTag(kExplorationWindowTag)) : nullptr;
}

void leaveContainer(QD_LayerWindow* panel)
{
    if (!panel) return;
    QD_LayerWindow* window = explorationWindowOf(panel);
    // The window is found and retained before the pop, because the panel may be destroyed by it
    // and can't be used to look anything up afterwards.
    if (window) window->retain();
    panel->popLayer(false);
    if (window) {
        window->dirty();
        window->release();
    }
}

SerBuffer* openReply(void* response, uint16_t* id)
{
    *id = 0;
    auto* reply = static_cast<SocketResponse*>(response);
    if (!reply || !reply->getData()) return nullptr;
    // Opening the frame reads the head, so the caller goes on reading at the body.
    SerBuffer* data = reply->getData();
    *id = playermsg::openReply(data);
    return data;
}

}  // namespace explorepanel
