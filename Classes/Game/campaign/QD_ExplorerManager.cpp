/*
 * Manages the exploration store's single instance with its template and active arrays and its map
 * of dungeon arrays, and sends the list, auto-exploration and shop count requests. Each of these
 * passes the request's message id and then the reply's. Loading templates, finding explorers by
 * id, buying and reading replies are empty or return neutral values, so both arrays are empty
 * after construction.
 */
#include "campaign/QD_ExplorerManager.h"

#include "Common/SerBuffer.h"
#include "campaign/QD_ExplorerData.h"
#include "campaign/QD_ExplorerShop.h"
#include "cocoa/CCArray.h"
#include "player/detail/Request.h"

namespace {

QD_ExplorerManager* g_instance = nullptr;

}  // namespace

QD_ExplorerManager* QD_ExplorerManager::getInstance()
{
    if (!g_instance) g_instance = new QD_ExplorerManager();
    return g_instance;
}

void QD_ExplorerManager::destroyInstance()
{
    // Gives up only the store's own reference; a holder that retained the manager keeps it alive.
    if (g_instance) g_instance->release();
    g_instance = nullptr;
}

bool QD_ExplorerManager::hasInstance() { return g_instance != nullptr; }

QD_ExplorerManager::QD_ExplorerManager()
{
    m_pTemplates = engine::CCArray::create();
    // The array comes autoreleased, so this reference is what keeps it for the manager's lifetime.
    m_pTemplates->retain();
    m_pActive = engine::CCArray::create();
    m_pActive->retain();
    // Comes after both arrays exist, an order to keep if templates are to be added to them.
    initExplorerTemplete();
}

QD_ExplorerManager::~QD_ExplorerManager()
{
    // No null test is needed, since the constructor sets both arrays and they are not reassigned
    // here.
    m_pActive->release();
    m_pTemplates->release();
    // The map owns one reference to each array, so whatever is put into it must be retained first.
    for (auto& entry : m_dungeons) entry.second->release();
}

void QD_ExplorerManager::initExplorerTemplete() {}

// Null for any id, as in the active lookup below, so callers must test the result.
QD_ExplorerData* QD_ExplorerManager::getExplorerInAllDataByID(uint16_t) const { return nullptr; }
QD_ExplorerData* QD_ExplorerManager::getExplorerDataByID(uint16_t) const { return nullptr; }

engine::CCArray* QD_ExplorerManager::getDungeonArrayByChapterID(uint16_t id) const
{
    // find() leaves the map as it is; indexing with [] would add a null entry for an unknown id,
    // which the destructor would then try to release.
    auto found = m_dungeons.find(id);
    return found == m_dungeons.end() ? nullptr : found->second;
}

// False means nothing was loaded, so getDungeonArrayByChapterID() gives null for a chapter without
// an entry.
bool QD_ExplorerManager::initDungeonsByChapterID(uint16_t) { return false; }
bool QD_ExplorerManager::removeDungeonsByChapterID(uint16_t) { return false; }
void QD_ExplorerManager::removeExplorerByChapterId(uint16_t) {}
bool QD_ExplorerManager::isEngouCost(int, int) const { return false; }
void QD_ExplorerManager::addTip(QD_ExplorerData*) {}
std::string QD_ExplorerManager::tipKey(const QD_ExplorerData*) { return std::string(); }

void QD_ExplorerManager::cs_explore_list() { playermsg::send(10512, 10513); }
void QD_ExplorerManager::cs_explore_auto_explore_check() { playermsg::send(10518, 10519); }
// Sends no message, so a caller should not wait for a reply to it.
void QD_ExplorerManager::cs_explore_encounter_pass_reward(uint16_t) {}
void QD_ExplorerManager::cs_shop_buy_num() { playermsg::send(10701, 10702); }
void QD_ExplorerManager::cs_shop_buy(uint16_t, uint16_t, uint8_t) {}
void QD_ExplorerManager::cs_shop_refresh(uint16_t) {}

// Returns -1 without reading the buffer.
int QD_ExplorerManager::sc_explore_one(SerBuffer*) { return -1; }
void QD_ExplorerManager::sc_explore_dungeon_list(SerBuffer*) {}
void QD_ExplorerManager::sc_explore_list(SerBuffer*) {}
void QD_ExplorerManager::sc_explore_close(SerBuffer*) {}
void QD_ExplorerManager::sc_explore_auto_check(SerBuffer*) {}
bool QD_ExplorerManager::sc_explore_encounter_pass_reward(SerBuffer*) { return false; }
void QD_ExplorerManager::sc_shop_buy_num(SerBuffer*) {}
void QD_ExplorerManager::sc_shop_buy(SerBuffer*) {}
void QD_ExplorerManager::sc_shop_encounter(SerBuffer*) {}
void QD_ExplorerManager::sc_shop_new(SerBuffer*) {}
void QD_ExplorerManager::sc_shop_refresh(SerBuffer*) {}
void QD_ExplorerManager::sc_shop_auto_refresh(SerBuffer*) {}
void QD_ExplorerManager::onServerMsgRecv(engine::CCObject*) {}
