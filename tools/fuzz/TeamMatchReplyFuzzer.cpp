// Feeds arbitrary bodies to every reader of the 3v3 match, on a headless
// director over the sample resources with the feature registry and the
// match's main window standing. The first byte picks the target, the rest is
// the input:
//  - 0 to 12: a reply of the family (13532, 13502, 13504, 13521, 13506, 13508,
//    13511, 13514, 13517, 13520, 13522, 13524, 13526) read by the interface
//    and then by the window (its pages' cells are built for the list replies).
//    The three chain replies go through the fight player's runner: a body the
//    interface accepts pushes the chain, which must reach its result window
//    within the frame budget; a refused one pushes nothing.
//  - 13: the picture settings ("xml/3v3Match.xml"), read from the input, then
//    looked up as the ladder and team cells do.
//  - 14: a 1V3 report (its body as 13514 carries one row), whose story must
//    keep the names out of the markup: it opens exactly the template's tags.
// No read may pass the body, no list holds a row for which the body had no
// bytes, and the teams page never shows more than three cells a side.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "Common/SerBuffer.h"
#include "Common/SocketResponse.h"
#include "FightRunner.h"
#include "FuzzSupport.h"
#include "GameFuzzSupport.h"
#include "HeadlessStage.h"
#include "features/battle/QD_ActionManager.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"
#include "model/base/QD_Message.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "ui/nav/JN_FunctionManager.h"
#include "model/team3/JN_1v3Record.h"
#include "model/team3/JN_3v3MatchConfig.h"
#include "features/team3/JN_3v3MatchInterface.h"
#include "features/team3/JN_3v3MatchMain.h"
#include "features/team3/JN_3v3MatchTeamMemberUnit.h"
#include "features/team3/JN_3v3ReportUnit.h"
#include "model/team3/JN_Data3v3File.h"

namespace {

constexpr uint16_t kChainReplies[] = {13508, 13524, 13526};
/// A chain's frames at 1/4 s each: five fights and their pauses fit many times over.
constexpr double kFrameSeconds = 0.25;
constexpr int kFrameBudget = static_cast<int>(3600 / kFrameSeconds);
/// The cells built per list reply: enough to reach every kind of row.
constexpr unsigned int kCellsBuilt = 6;

engine::CCScene* g_root = nullptr;
JN_3v3MatchInterface* g_match = nullptr;
JN_3v3MatchMain* g_window = nullptr;
std::string g_scratch;

void require(bool condition)
{
    if (!condition) std::abort();
}

void step() { fuzz::stepStage(kFrameSeconds); }

bool isChainReply(uint16_t id)
{
    for (uint16_t chain : kChainReplies)
        if (chain == id) return true;
    return false;
}

/// Back to the root scene with no pop-up left.
void settle()
{
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    int frames = 0;
    while (director->getRunningScene() != g_root) {
        require(++frames < 64);
        director->popScene();
        step();
    }
    QD_Message::sharedQD_Message()->removeALLMessage();
    step();
}

/// The page a list reply is shown on, or 0.
int pageOf(uint16_t id)
{
    switch (id) {
        case 13511: return 1;
        case 13517: return 2;
        case 13514: return 3;
        default: return 0;
    }
}

void openPage(int page)
{
    switch (page) {
        case 1: g_window->onPage2Clicked(nullptr); break;
        case 2: g_window->onPage3Clicked(nullptr); break;
        case 3: g_window->onPage4Clicked(nullptr); break;
        default: g_window->onPage1Clicked(nullptr); break;
    }
}

/// The teams page's cells: at most three a side, in their slots or (after
/// the opening timeline) beside them.
void checkTeamsPage()
{
    for (int i = 0; i < 3; ++i) {
        if (engine::CCNode* slot = g_window->getSelfSlot(i)) require(slot->getChildrenCount() <= 1);
        if (engine::CCNode* slot = g_window->getOtherSlot(i)) require(slot->getChildrenCount() <= 1);
    }
}

/// A reply of the family read by the interface, then by the window.
void reply(uint16_t id, const uint8_t* body, size_t size)
{
    const int page = pageOf(id);
    if (page != 0) openPage(page);
    engine::CCArray* const lists[] = {g_match->getSelfTeamList(), g_match->getOtherTeamList(), g_match->getRankList(),
                                      g_match->getSelfRecordList(), g_match->getRecordList()};
    unsigned int before[5];
    for (int i = 0; i < 5; ++i) before[i] = lists[i]->count();
    SocketResponse* response = fuzz::replyFrame(id, body, size);
    SerBuffer* buf = response->getData();
    if (isChainReply(id)) {
        // The runner reads the frame through the registry's interface and
        // plays what it pushes to the result window.
        fightplay::Options options;
        options.untilPhase = "result";
        options.frameBudget = kFrameBudget;
        fightplay::Runner runner(options, &step, nullptr);
        std::string error;
        const int status = runner.run(buf->m_vecData, error);
        if (status != 0 && error.find("did not reach") != std::string::npos) std::abort();
        if (status != 0) require(error.find("refused") != std::string::npos);
    } else {
        g_match->onServerMsgRecv(nullptr, response);
        require(buf->m_nReadPos <= buf->m_vecData.size());
    }
    // The window reads its own copy.
    SocketResponse* copy = fuzz::replyFrame(id, body, size);
    g_window->onServerMsgRecv(nullptr, copy);
    require(copy->getData()->m_nReadPos <= copy->getData()->m_vecData.size());
    copy->release();
    response->release();

    // A list the reply replaced has at most a row per byte of the body.
    for (int i = 0; i < 5; ++i)
        if (lists[i]->count() != before[i]) require(lists[i]->count() <= size);
    if (page != 0) {
        const unsigned int cells = g_window->numberOfCellsInTableView(g_window->getTable());
        for (unsigned int i = 0; i < cells && i < kCellsBuilt; ++i) g_window->tableCellAtIndex(g_window->getTable(), i);
        openPage(0);
    }
    checkTeamsPage();
    settle();
}

/// The settings read from the input, then every row looked up by number.
void settings(const uint8_t* data, size_t size)
{
    const std::string path = g_scratch + "/3v3Match.xml";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    auto* config = new JN_3v3MatchConfig();
    if (config->init(path.c_str())) {
        for (engine::CCArray* list : {config->getPileumList(), config->getBackgroundList(), config->getOrderList()}) {
            require(list->count() <= size);
            for (unsigned int i = 0; i < list->count(); ++i) {
                auto* row = dynamic_cast<JN_Data3v3File*>(list->objectAtIndex(i));
                require(row != nullptr);
                require(JN_3v3MatchConfig::firstNumbered(list, row->getNum()) != nullptr);
            }
        }
    }
    config->release();
}

size_t count(const std::string& text, char c)
{
    size_t n = 0;
    for (char t : text) n += t == c;
    return n;
}

/// A 1V3 report's story opens the template's tags only, whatever the names.
void story(const uint8_t* data, size_t size)
{
    SerBuffer buffer;
    buffer.m_vecData.assign(data, data + size);
    auto* record = new JN_1v3Record();
    record->read(&buffer);
    require(buffer.m_nReadPos <= buffer.m_vecData.size());
    const std::string told = JN_3v3ReportUnit::story(*record);
    // The same story with plain names that keep the case.
    auto* plain = new JN_1v3Record();
    plain->setIsWin(record->getIsWin());
    plain->setWinName("w");
    plain->setGodName(record->getWinName() == record->getGodName() ? "w" : "g");
    const std::string template_ = JN_3v3ReportUnit::story(*plain);
    require(count(told, '<') == count(template_, '<'));
    require(count(told, '{') == count(template_, '{'));
    plain->release();
    // And drawn in a report cell.
    engine::CCPoolManager::sharedPoolManager()->push();
    g_match->creatr1v3ReportUnit(record);
    engine::CCPoolManager::sharedPoolManager()->pop();
    record->release();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::fillGameSeams();
    fuzz::silenceEngineLog();
    g_root = fuzz::startWindowStage("team-match-reply-fuzzer");
    char scratch[] = "/tmp/team-match-settings.XXXXXX";
    if (!mkdtemp(scratch)) std::abort();
    g_scratch = scratch;
    g_match = JN_FunctionManager::getInstance()->queryFunctionByType<JN_3v3MatchInterface>(JN_3v3MatchInterface::kType);
    if (!g_match) std::abort();
    g_window = dynamic_cast<JN_3v3MatchMain*>(g_match->createFunctionDialog());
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
    // A reply frame carries at most 0xFFFF bytes with its head.
    if (size < 1 || size > 0xFFF0) return 0;
    const unsigned int choice = data[0] % 15;
    engine::CCPoolManager::sharedPoolManager()->push();
    if (choice < 13) reply(static_cast<uint16_t>(JN_3v3MatchInterface::kReplies[choice]), data + 1, size - 1);
    else if (choice == 13) settings(data + 1, size - 1);
    else story(data + 1, size - 1);
    engine::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
