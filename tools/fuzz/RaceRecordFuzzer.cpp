// Feeds arbitrary message bodies to the perfect race's record windows: a
// pushed match (13401) to the group's and the final's live feeds, and a
// history page (13405) to the group history of group 2. The first byte picks
// the reader, the rest is the body. No read may pass the data, a push adds
// no more entries than it carries, and the history's awaited requests never
// go below none.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "CCBReader/CCNodeLoaderLibrary.h"
#include "CCDirector.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "FuzzSupport.h"
#include "GameFuzzSupport.h"
#include "HeadlessStage.h"
#include "features/race/JN_LayerGroupHistoryRecord.h"
#include "features/race/JN_LayerGroupRecordLive.h"
#include "features/race/JN_PerfectRaceInterface.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"
#include "layers_scenes_transitions_nodes/CCScene.h"

namespace {

double g_clock = 1000.0;
JN_LayerGroupRecordLive* g_group = nullptr;
JN_LayerFinalRecordLive* g_final = nullptr;
JN_LayerGroupHistoryRecord* g_history = nullptr;

void readClock(engine::cc_timeval* now, void*)
{
    now->tv_sec = static_cast<int32_t>(g_clock);
    now->tv_usec = static_cast<int32_t>((g_clock - static_cast<double>(now->tv_sec)) * 1e6);
}

void require(bool condition)
{
    if (!condition) std::abort();
}

template <typename Window>
Window* keep(QD_LayerWindow* made, engine::CCScene* root)
{
    auto* window = dynamic_cast<Window*>(made);
    if (!window) std::abort();
    window->retain();
    root->addChild(window);
    return window;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::fillGameSeams();
    fuzz::silenceEngineLog();
    engine::CCScene* root = fuzz::startHeadlessStage("race-record-fuzzer", &readClock);
    engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary();
    // Requests go to a closed port; the windows only need the client to register.
    SocketClient::setScheduler(engine::CCDirector::sharedDirector()->getScheduler());
    SocketClient::getInstance()->setServerIP("127.0.0.1");
    SocketClient::getInstance()->setServerPort(1);
    SocketClient::getInstance()->canAutoConnect(0);
    auto* race = new JN_PerfectRaceInterface();
    g_group = keep<JN_LayerGroupRecordLive>(race->createGroupLivingDialog(), root);
    g_final = keep<JN_LayerFinalRecordLive>(race->createFinalLivingDialog(), root);
    g_history = keep<JN_LayerGroupHistoryRecord>(race->createGroupRecordDialogByGroupID(2), root);
    race->release();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > SerBuffer::kMaxLength - 8) return 0;
    SerBuffer buffer;
    buffer.m_vecData.assign(data + 1, data + size);
    engine::CCPoolManager::sharedPoolManager()->push();
    switch (data[0] % 3) {
        case 0:
        {
            const unsigned int before = g_group->getEntries()->count();
            g_group->sc_race_new_fight(&buffer);
            // A push adds at most a heading, the match and a line, and drops one above ten.
            require(g_group->getEntries()->count() <= before + 3);
            if (g_group->getEntries()->count() > 4000) g_group->getEntries()->removeAllObjects();
            break;
        }
        case 1: {
            const unsigned int before = g_final->getEntries()->count();
            g_final->sc_race_new_fight(&buffer);
            // One entry per replay id read (8 bytes each), and one line.
            require(g_final->getEntries()->count() - before <= buffer.m_vecData.size() / 8 + 1);
            break;
        }
        default: {
            g_history->sc_race_history(&buffer);
            require(g_history->getPending() >= 0);
            // A page may be followed by more: start over once the list grows large.
            if (g_history->getEntries()->count() > 4000) g_history->selectGroup(2);
            break;
        }
    }
    require(buffer.m_nReadPos <= buffer.m_vecData.size());
    engine::CCPoolManager::sharedPoolManager()->pop();
    if (g_final->getEntries()->count() > 4000) g_final->getEntries()->removeAllObjects();
    return 0;
}
