// Feeds arbitrary bodies to the social windows' own replies: the settings
// window's gift-code answer (12202, with its reward list) and the invitation
// window's code answer (11821) and invited list (11831), each read by a
// fresh window standing on a headless director over the sample resources.
// The first byte picks the reply, the rest is the body. No read may pass the
// body, and whatever pop-up a reply opens goes with its window.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "CCBReader/CCNodeLoaderLibrary.h"
#include "CCDirector.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "FuzzSupport.h"
#include "GameFuzzSupport.h"
#include "HeadlessStage.h"
#include "cocoa/CCPoolManager.h"
#include "model/base/QD_Message.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "features/social/QD_LayerInviteHelp.h"
#include "features/social/QD_LayerSettingMain.h"

namespace {

constexpr uint16_t kReplies[] = {QD_LayerSettingMain::kGiftReply, QD_LayerInviteHelp::kCodeReply,
                                 QD_LayerInviteHelp::kListReply};

engine::CCScene* g_root = nullptr;

void require(bool condition)
{
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::fillGameSeams();
    fuzz::silenceEngineLog();
    g_root = fuzz::startWindowStage("social-reply-fuzzer");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > SerBuffer::kMaxLength - 8) return 0;
    const unsigned int choice = data[0] % 3;
    engine::CCPoolManager::sharedPoolManager()->push();
    QD_LayerSettingMain* settings = choice == 0 ? QD_LayerSettingMain::create() : nullptr;
    QD_LayerInviteHelp* invite = choice != 0 ? QD_LayerInviteHelp::create() : nullptr;
    engine::CCNode* window = settings ? static_cast<engine::CCNode*>(settings) : invite;
    require(window != nullptr);
    g_root->addChild(window);
    fuzz::stepStage();

    SocketResponse* response = fuzz::replyFrame(kReplies[choice], data + 1, size - 1);
    SerBuffer* buf = response->getData();
    if (settings) settings->onServerMsgRecv(nullptr, response);
    else invite->onServerMsgRecv(nullptr, response);
    require(buf->m_nReadPos <= buf->m_vecData.size());
    response->release();
    fuzz::stepStage();

    window->removeFromParentAndCleanup(true);
    g_root->removeAllChildrenWithCleanup(true);
    QD_Message::sharedQD_Message()->removeALLMessage();
    fuzz::stepStage();
    engine::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
