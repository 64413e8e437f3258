// Icons and cards filled from the stores over the compiled sample tables.

#include <gtest/gtest.h>

#include "GameWindowTest.h"
#include "Classes/Game/features/player/PlayerStoreFixture.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/player/JN_CardPropertyMgr.h"
#include "sprite_nodes/CCSprite.h"
#include "textures/CCTexture2D.h"

namespace {

using playertest::Bytes;
using playertest::deliver;

// The stores are released on both sides of each test, so a test sees only the records it delivers
// itself. Names and images come from the sample tables, looked up either by kind or by the uid of
// an owned record.
class StoreIcons : public gametest::GameWindowTest {
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        playertest::releaseStores();
    }
    void TearDown() override
    {
        // The scene is emptied and a frame is run before the stores are released, so the display
        // nodes go first and the data behind them last.
        if (engine::CCScene* running = director()->getRunningScene()) running->removeAllChildrenWithCleanup(true);
        frame();
        playertest::releaseStores();
        JN_CardPropertyMgr::destroyInstance();
        GameWindowTest::TearDown();
    }
    // The text "old" serves as a marker: a refused call must leave it in place.
    static engine::CCLabelTTF* label() { return engine::CCLabelTTF::create("old", "Helvetica", 20); }
};

TEST_F(StoreIcons, GeneralIconsAndCardsFollowTheRankForm)
{
    Bytes body;
    // One general with uid 5, kind 10 and rank 13.
    playertest::gerRecord(body.u16(1), 5, 10, 13, 1, 1, 1);
    deliver(QD_GerManager::getInstance(), 10402, body);

    engine::CCSprite* face = engine::CCSprite::create();
    engine::CCLabelTTF* name = label();
    // Without an owned record the caller supplies the rank; rank 20 selects a different name from
    // the one rank 13 gives below.
    ASSERT_TRUE(NSGameHelper::setMonsterIconDetailByTid(10, 20, face, name, nullptr));
    EXPECT_STREQ("烈焰狐王", name->getString());
    ASSERT_NE(nullptr, face->getTexture());
    EXPECT_EQ(80, face->getContentSize().width) << "the face image";

    // By uid the rank comes from the record, and the icon name carries it as "+13". A null sprite
    // is accepted when only the name is wanted.
    ASSERT_TRUE(NSGameHelper::setMonsterIconDetailByUid(5, nullptr, name, nullptr));
    EXPECT_STREQ("炽尾狐+13", name->getString());

    engine::CCSprite* card = engine::CCSprite::create();
    // The card uses the same form of the name as the icon but leaves out the "+13".
    ASSERT_TRUE(NSGameHelper::setMonsterCardDetailByUid(5, card, name, nullptr, nullptr));
    EXPECT_STREQ("炽尾狐", name->getString());
    EXPECT_EQ(160, card->getContentSize().width) << "the card image";

    engine::CCLabelTTF* untouched = label();
    // Neither kind 999 nor uid 6 exists, so each call returns false before it writes to the label.
    EXPECT_FALSE(NSGameHelper::setMonsterIconDetailByTid(999, 0, nullptr, untouched, nullptr));
    EXPECT_FALSE(NSGameHelper::setMonsterIconDetailByUid(6, nullptr, untouched, nullptr));
    EXPECT_FALSE(NSGameHelper::setMonsterCardDetailByTid(999, 0, nullptr, untouched, nullptr, nullptr));
    EXPECT_STREQ("old", untouched->getString());
}

TEST_F(StoreIcons, ItemNamesByTemplateAndByOwnedRecord)
{
    Bytes bag;
    // The last argument is the rank that the owned item's name shows as "+2".
    playertest::itemRecord(bag.u16(1), 9, 1001, 0, 2);
    deliver(ItemManager::getInstance(), 10602, bag);
    engine::CCLabelTTF* name = label();
    ASSERT_TRUE(NSGameHelper::setItemIconDetailByTid(1001, 0, nullptr, name, nullptr));
    EXPECT_STREQ("火焰之剑", name->getString());
    ASSERT_TRUE(NSGameHelper::setItemIconDetailByUid(9, nullptr, name, nullptr));
    EXPECT_STREQ("火焰之剑+2", name->getString());
    // The ids are crossed here: 10 is not an owned uid, and 9 is a uid but not a template id. The
    // label keeps the last good name.
    EXPECT_FALSE(NSGameHelper::setItemIconDetailByUid(10, nullptr, name, nullptr));
    EXPECT_FALSE(NSGameHelper::setItemIconDetailByTid(9, 0, nullptr, name, nullptr));
    EXPECT_STREQ("火焰之剑+2", name->getString());
}

}  // namespace
