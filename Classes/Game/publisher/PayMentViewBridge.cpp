/*
 * Appends each non-null receipt to a list held by one shared object, duplicates included.
 */
#include "publisher/PayMentViewBridge.h"

PayMentViewBridge* PayMentViewBridge::sharedPayMentView()
{
    static PayMentViewBridge bridge;
    return &bridge;
}

void PayMentViewBridge::removeCoord(const char* receipt)
{
    if (receipt != nullptr) m_finished.emplace_back(receipt);
}
