/*
 * Decodes a task's server state and puts lists of such records in display order. sortTask() copies
 * the pointers into a vector, sorts them with less() and refills the same array, so callers keep
 * their list object.
 */
#include "model/tasks/JN_TaskServerData.h"

#include <algorithm>
#include <vector>

#include "Common/SerBuffer.h"
#include "cocoa/CCArray.h"

bool JN_TaskServerData::read(SerBuffer* buf)
{
    if (!buf) return false;
    buf->ReadUINT32(&m_nTaskId);
    buf->ReadUINT8(&m_nStatus);
    buf->ReadUINT32(&m_nValue);
    return true;
}

JN_TaskServerData& JN_TaskServerData::operator=(const JN_TaskServerData& other)
{
    m_nStatus = other.m_nStatus;
    m_nTaskId = other.m_nTaskId;
    m_nValue = other.m_nValue;
    return *this;
}

bool JN_TaskServerData::less(const engine::CCObject* a, const engine::CCObject* b)
{
    const auto* left = static_cast<const JN_TaskServerData*>(a);
    const auto* right = static_cast<const JN_TaskServerData*>(b);
    const bool leftReady = left->getStatus() == kCanHandIn;
    const bool rightReady = right->getStatus() == kCanHandIn;
    // When just one of the two is ready, a comes first only if b is the ready one. Ids 5 (status
    // 3), 9 (status 2) and 7 (status 1) thus end up as 9, 7, 5.
    if (leftReady != rightReady) return rightReady;
    return left->getTaskId() > right->getTaskId();
}

void JN_TaskServerData::sortTask(engine::CCArray* list)
{
    if (!list || list->count() < 2) return;
    std::vector<engine::CCObject*> records;
    records.reserve(list->count());
    for (unsigned int i = 0; i < list->count(); ++i) records.push_back(list->objectAtIndex(i));
    std::stable_sort(records.begin(), records.end(), less);
    // Each record is held across the refill so none is freed on the way.
    for (engine::CCObject* record : records) record->retain();
    list->removeAllObjects();
    for (engine::CCObject* record : records) {
        list->addObject(record);
        // The list holds its own reference by now, so the temporary one can go.
        record->release();
    }
}
