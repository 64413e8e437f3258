// Feeds arbitrary bodies to the World King battlefield's own answers and
// arbitrary templates and names to its record sentences. The first byte
// picks the target: the main window's tactical reset (13618), fight (13620)
// and attempt purchase (13641) answers, read by the window standing on a
// headless director over the sample resources, or the record sentences,
// whose template, names and number come from the rest of the input. No read
// may pass the body; a fight that decodes plays to its end and the battle is
// popped; a sentence is either empty or its template's conversions are the
// row's, and a name never opens markup.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "CCBReader/CCNodeLoaderLibrary.h"
#include "CCDirector.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "FuzzSupport.h"
#include "GameFuzzSupport.h"
#include "HeadlessStage.h"
#include "features/battle/QD_ActionManager.h"
#include "cocoa/CCPoolManager.h"
#include "model/base/NSGameHelper.h"
#include "model/base/QD_Message.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "features/worldking/JN_LayerWorldKingMain.h"
#include "features/worldking/JN_WorldKingInterface.h"
#include "model/worldking/detail/RecordSentence.h"

namespace {

constexpr double kFrameSeconds = 0.25;
constexpr int kFrameBudget = static_cast<int>(3600 / kFrameSeconds);
constexpr uint16_t kAnswers[] = {13618, 13620, 13641};

double g_clock = 1000.0;
engine::CCScene* g_root = nullptr;
JN_LayerWorldKingMain* g_window = nullptr;

void require(bool condition)
{
    if (!condition) std::abort();
}

void readClock(engine::cc_timeval* now, void*)
{
    now->tv_sec = static_cast<int32_t>(g_clock);
    now->tv_usec = static_cast<int32_t>((g_clock - static_cast<double>(now->tv_sec)) * 1e6);
}

void step()
{
    g_clock += kFrameSeconds;
    engine::CCDirector::sharedDirector()->mainLoop();
}

/// Back to the root scene: a pushed battle plays to its end first.
void settle()
{
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    int frames = 0;
    while (director->getRunningScene() != g_root) {
        if (++frames > kFrameBudget) std::abort();
        if (frames % 64 == 0) director->popScene();
        step();
    }
    QD_Message::sharedQD_Message()->removeALLMessage();
    step();
}

/// The input split at its first two zero bytes: template, first name, second name.
void sentences(const uint8_t* data, size_t size)
{
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0 && parts.size() < 3) parts.emplace_back();
        else parts.back() += static_cast<char>(data[i]);
    }
    parts.resize(3);
    const std::string& pattern = parts[0];
    using checkedformat::Arg;
    const Arg first = Arg::text(NSGameHelper::escapeRichText(parts[1]));
    const Arg second = Arg::text(NSGameHelper::escapeRichText(parts[2]));
    const struct {
        const char* kinds;
        std::vector<Arg> args;
    } rows[] = {{"sd", {first, Arg::number(static_cast<int64_t>(size))}},
                {"sssd", {first, second, second, Arg::number(-1)}},
                {"sssds", {first, second, first, Arg::number(65535), Arg::text("称号")}}};
    // With no markup of its own, a filled template holds no angle bracket.
    const bool plain = pattern.find_first_of("<{") == std::string::npos;
    for (const auto& row : rows) {
        const std::string text = worldkingtext::fillPattern(pattern, row.kinds, row.args);
        require(text.empty() || worldkingtext::conversionsMatch(pattern, row.kinds));
        if (plain) require(text.find('<') == std::string::npos);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::fillGameSeams();
    fuzz::silenceEngineLog();
    g_root = fuzz::startHeadlessStage("worldking-field-fuzzer", &readClock);
    engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary();
    step();
    // Requests go to a closed port; the window only needs the client to register.
    SocketClient::setScheduler(engine::CCDirector::sharedDirector()->getScheduler());
    SocketClient::getInstance()->setServerIP("127.0.0.1");
    SocketClient::getInstance()->setServerPort(1);
    SocketClient::getInstance()->canAutoConnect(0);
    auto* king = new JN_WorldKingInterface();
    g_window = dynamic_cast<JN_LayerWorldKingMain*>(king->createFunctionDialog());
    king->release();
    if (!g_window) std::abort();
    g_window->retain();
    g_root->addChild(g_window);
    step();
    QD_ActionManager::purgeFileCache();
    std::atexit([] { QD_ActionManager::purgeFileCache(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > SerBuffer::kMaxLength - 8) return 0;
    const unsigned int choice = data[0] % 4;
    engine::CCPoolManager::sharedPoolManager()->push();
    if (choice < 3) {
        auto* routing = new SocketRequest();
        auto* response = new SocketResponse(routing);
        routing->release();
        SerBuffer* buf = response->getData();
        buf->WriteUINT16(static_cast<uint16_t>(size + 2));
        buf->WriteUINT8(0);
        buf->WriteUINT16(kAnswers[choice]);
        buf->m_vecData.insert(buf->m_vecData.end(), data + 1, data + size);
        g_window->onServerMsgRecv(nullptr, response);
        require(buf->m_nReadPos <= buf->m_vecData.size());
        response->release();
        settle();
    } else {
        sentences(data + 1, size - 1);
    }
    engine::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
