#pragma once

// Fixtures of the player-store tests: wire bytes built field by field, a reply
// handed to a store's handler as the socket dispatcher would, and a data-file
// fixture that releases every store the test touched before the leak check.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "DataFilesFixture.h"
#include "Common/QD_DescriptionCommonTable.h"
#include "Common/SocketClient.h"
#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "model/base/QD_Message.h"
#include "model/player/ItemManager.h"
#include "model/player/QD_DestinyManager.h"
#include "model/player/QD_GerManager.h"
#include "model/player/QD_SkillManager.h"
#include "model/player/QD_TeamData.h"

namespace playertest {

/// Big-endian message bytes, written field by field.
struct Bytes {
    std::vector<uint8_t> data;

    Bytes& u8(uint64_t v) { return put(v, 1); }
    Bytes& u16(uint64_t v) { return put(v, 2); }
    Bytes& u32(uint64_t v) { return put(v, 4); }
    Bytes& u64(uint64_t v) { return put(v, 8); }
    Bytes& raw(const std::vector<uint8_t>& bytes)
    {
        data.insert(data.end(), bytes.begin(), bytes.end());
        return *this;
    }
    /// Drops the last `n` bytes (a record cut short).
    Bytes& cut(std::size_t n)
    {
        data.resize(data.size() - n);
        return *this;
    }

private:
    Bytes& put(uint64_t v, int width)
    {
        for (int shift = (width - 1) * 8; shift >= 0; shift -= 8) data.push_back(static_cast<uint8_t>(v >> shift));
        return *this;
    }
};

/// A 38-byte general record.
inline Bytes& gerRecord(Bytes& bytes, uint64_t uid, uint16_t type, uint16_t rank, uint16_t level, uint32_t attack,
                        uint32_t hp, uint64_t power = 0, uint64_t exp = 0)
{
    return bytes.u64(uid).u16(type).u16(rank).u16(level).u32(attack).u32(hp).u64(power).u64(exp);
}

/// A bag item record (20 bytes).
inline Bytes& itemRecord(Bytes& bytes, uint64_t uid, uint16_t id, uint8_t level = 0, uint8_t rank = 0,
                         uint16_t number = 1, uint32_t overTime = 0, uint16_t exp = 0)
{
    return bytes.u64(uid).u16(id).u8(level).u8(rank).u16(number).u32(overTime).u16(exp);
}

/// A worn item record (27 bytes).
inline Bytes& wornRecord(Bytes& bytes, uint64_t uid, uint16_t id, uint64_t wearer, uint8_t pos, uint8_t level = 0,
                         uint8_t rank = 0)
{
    return bytes.u64(uid).u16(id).u8(level).u8(rank).u64(wearer).u8(pos).u32(0).u16(0);
}

/// Hands one frame (head, id, body) to `handler` on `owner`, as the socket
/// dispatcher delivers a reply.
template <typename Owner>
void deliver(Owner* owner, uint16_t id, const Bytes& body)
{
    auto* routing = new SocketRequest();
    auto* response = new SocketResponse(routing);
    routing->release();
    SerBuffer* data = response->getData();
    data->WriteUINT16(static_cast<uint16_t>(body.data.size() + 3));
    data->WriteUINT8(0);
    data->WriteUINT16(id);
    for (uint8_t byte : body.data) data->WriteUINT8(byte);
    owner->onServerMsgRecv(nullptr, response);
    response->release();
}

/// Releases every player store, the socket client they register with and the
/// pop-up service their replies use.
inline void releaseStores()
{
    QD_GerManager::destroyInstance();
    ItemManager::destroyInstance();
    QD_TeamData::destroyInstance();
    QD_SkillManager::destroyInstance();
    QD_DestinyManager::destroyInstance();
    QD_DescriptionCommonTable::destroyInstance();
    SocketClient::destroyInstance();
    QD_Message::purgeSharedQD_Message();
}

/// Data files in a fresh bundle; the stores are released after each test.
class StoreTest : public datafiles::DataFilesTest {
protected:
    void SetUp() override
    {
        DataFilesTest::SetUp();
        releaseStores();
    }
    void TearDown() override
    {
        releaseStores();
        DataFilesTest::TearDown();
    }

    /// Writes "xml/<name>" with an XML declaration and the given root content.
    void table(const std::string& name, const std::string& root, const std::string& rows)
    {
        bundle("xml/" + name, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + ">\n" + rows + "</" + root +
                                  ">\n");
    }
};

}  // namespace playertest
