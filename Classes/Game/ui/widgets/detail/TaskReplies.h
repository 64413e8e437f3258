#pragma once

// Registering a task object for its replies with the socket client for its
// whole life, and the table cells the task lists reuse.

#include <cstddef>
#include <cstdint>

#include "Common/SocketClient.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "model/base/CCFunctionDataSource.h"

namespace taskreplies {

/// Registers `owner`'s `handler` for every id, in order.
template <std::size_t N>
void listen(engine::CCObject* owner, engine::NodeDataSelector handler, const uint16_t (&ids)[N])
{
    SocketClient* socket = SocketClient::getInstance();
    for (uint16_t id : ids) socket->registerResponseObject(id, handler, owner);
}

/// Unregisters `owner` from every id, while the socket client lives.
template <std::size_t N>
void stopListening(engine::CCObject* owner, const uint16_t (&ids)[N])
{
    if (!SocketClient::isAlive()) return;
    for (uint16_t id : ids) SocketClient::getInstance()->unregisterResponseObject(id, owner);
}

/// A cell from the table's queue emptied of its row, or a new one.
inline engine::extension::CCTableViewCell* emptyCell(engine::extension::CCTableView* table)
{
    engine::extension::CCTableViewCell* cell = table->dequeueCell();
    if (!cell) return engine::extension::CCTableViewCell::create();
    cell->removeAllChildrenWithCleanup(true);
    return cell;
}

}  // namespace taskreplies

namespace taskreplies {

/// A hover entrance of `Entry` bound to `source`, initialised, autoreleased
/// and given its function type; null (and released) when the source or the
/// layout is refused.
template <typename Entry>
Entry* makeEntry(NSGameFunction::CCFunctionDataSource* source, int type)
{
    auto* entry = new Entry();
    if (!entry->setDataSource(source) || !entry->init()) {
        entry->release();
        return nullptr;
    }
    entry->autorelease();
    entry->setType(type);
    return entry;
}

}  // namespace taskreplies
