/*
 * Applies the record's gold and badge window checks to the current server time.
 */
#include "model/social/QD_DataFriend.h"

#include "Common/SocketClient.h"

bool QD_DataFriend::getCanGold() const { return isGoldOpenAt(SocketClient::getInstance()->getServerTime()); }

bool QD_DataFriend::getCanBadge() const { return isBadgeOpenAt(SocketClient::getInstance()->getServerTime()); }
