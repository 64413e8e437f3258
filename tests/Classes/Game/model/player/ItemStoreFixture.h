#pragma once

// The item tables most item-store tests share: equipment of each equipment
// type, a treasure, pieces, the universal pieces, currencies and the
// package-like items that sort to the front of the other-items list.

#include <string>

#include "Classes/Game/features/player/PlayerStoreFixture.h"

namespace playertest {

inline const char* itemRows()
{
    return "<Item Id=\"1001\" Type=\"1\" Name=\"Sword\" Star=\"3\" RankMax=\"10\" Cost=\"100\">"
           "<Attribute Type=\"1\" Value=\"50\"/><Attribute Type=\"70000\" Value=\"65537\"/><Suit id=\"9\"/></Item>\n"
           "<Item Id=\"1001\" Type=\"2\" Name=\"Again\" Star=\"1\"/>\n"
           "<Item Id=\"1002\" Type=\"2\" Name=\"Helm\" Star=\"4\" Cost=\"333\" Stack=\"false\"/>\n"
           "<Item Id=\"1003\" Type=\"3\" Name=\"Mail\" Star=\"5\"/>\n"
           "<Item Id=\"1033\" Type=\"33\" Name=\"Wing\" Star=\"2\"/>\n"
           "<Item Id=\"1036\" Type=\"36\" Name=\"Totem\" Star=\"2\"/>\n"
           "<Item Id=\"4001\" Type=\"4\" Name=\"Orb\" Star=\"5\"/>\n"
           "<Item Id=\"2900\" Type=\"29\" Name=\"Gem\" Star=\"1\"/>\n"
           "<Item Id=\"1800\" Type=\"18\" Name=\"Eighteen\" Star=\"1\"/>\n"
           "<Item Id=\"3700\" Type=\"37\" Name=\"Formula\" Star=\"1\"/>\n"
           "<Item Id=\"2001\" Type=\"20\" Name=\"Owl piece\" Star=\"3\" ComposeItemID=\"40\" ComposeNeedNum=\"30\" "
           "ComposeCommonMaxNum=\"10\"/>\n"
           "<Item Id=\"2002\" Type=\"20\" Name=\"Odd piece\" Star=\"1\" ComposeItemID=\"40\" ComposeNeedNum=\"0\" "
           "ComposeCommonMaxNum=\"10\"/>\n"
           "<Item Id=\"2101\" Type=\"21\" Name=\"Helm piece\" Star=\"3\" ComposeItemID=\"1002\" ComposeNeedNum=\"10\" "
           "ComposeCommonMaxNum=\"5\"/>\n"
           "<Item Id=\"21141\" Type=\"19\" Name=\"Any 3\" Star=\"3\"/>\n"
           "<Item Id=\"21142\" Type=\"19\" Name=\"Any 4\" Star=\"4\"/>\n"
           "<Item Id=\"21143\" Type=\"19\" Name=\"Any 5\" Star=\"5\"/>\n"
           "<Item Id=\"21144\" Type=\"19\" Name=\"Any equip 3\" Star=\"3\"/>\n"
           "<Item Id=\"21145\" Type=\"19\" Name=\"Any equip 4\" Star=\"4\"/>\n"
           "<Item Id=\"21146\" Type=\"19\" Name=\"Any equip 5\" Star=\"5\"/>\n"
           "<Item Id=\"20007\" Type=\"19\" Name=\"Coin\" Star=\"1\"/>\n"
           "<Item Id=\"2400\" Type=\"24\" Name=\"Package\" Star=\"2\"/>\n"
           "<Item Id=\"3800\" Type=\"38\" Name=\"Chest\" Star=\"2\"/>\n"
           // "Cost" after "Stack" is out of order: the row stops there.
           "<Item Id=\"5000\" Type=\"1\" Stack=\"true\" Cost=\"5\" Name=\"Late\"/>\n"
           "<Item/>\n";
}

/// A general kind of star 4 (type 40) for the general pieces.
inline const char* pieceGenerals() { return "<general gertypeid=\"40\" gername=\"Owl\" gestar=\"4\"/>\n"; }

class ItemStoreTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        table("item/item.xml", "Items", itemRows());
        table("general.xml", "generals", pieceGenerals());
    }
    ItemManager* store() { return ItemManager::getInstance(); }
};

}  // namespace playertest
