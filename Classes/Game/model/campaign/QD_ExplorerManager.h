#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "cocoa/CCObject.h"
#include "model/player/detail/Property.h"

namespace engine {
class CCArray;
class CCNode;
}
struct SerBuffer;
class QD_ExplorerData;
class QD_ExplorerShop;

// The exploration store: the template table (read at its first lookup, once;
// a missing or unreadable file leaves it empty), the open encounters and active
// explore shops, the dungeons of explored chapters, the two explore shops'
// goods and bought counts, and the exploration (105xx) and explore-shop
// (107xx) messages as exploration uses them. Made at loading, released
// before every loading; the explore list reply the loading asks for is
// usually the template table's first lookup. Main thread only (the reply
// dispatcher).
class QD_ExplorerManager : public engine::CCObject {
public:
    /// Template ids of the two explore shops.
    static constexpr uint16_t kGerShopTemplate = 6666;
    static constexpr uint16_t kItemShopTemplate = 8888;
    /// Seconds before the close time at which the close reminder rings.
    static constexpr int kReminderLead = 180;

    /// The store, made on first use (registers for its replies; the template
    /// table is read at its first lookup).
    static QD_ExplorerManager* getInstance();
    /// Releases the store; the next getInstance() makes a new one.
    static void destroyInstance();
    /// True while the store exists.
    static bool hasInstance();

    // The general shop and the item shop while active (template objects, not
    // owned), else null; the last purchase request; the auto-explore VIP level.
    QD_RECORD_PROPERTY(QD_ExplorerShop*, m_pGerShop, GerShop)
    QD_RECORD_PROPERTY(QD_ExplorerShop*, m_pItemShop, ItemShop)
    QD_RECORD_PROPERTY(uint16_t, m_nActiveShop, ActiveShop)
    QD_RECORD_PROPERTY(uint16_t, m_nActiveSellID, ActiveSellID)
    QD_RECORD_PROPERTY(uint8_t, m_nActiveSellNUM, ActiveSellNUM)
    QD_RECORD_PROPERTY(bool, m_bIssuccess, Issuccess)
    QD_RECORD_PROPERTY(uint8_t, m_nAutoExplorerVipLimit, AutoExplorerVipLimit)

public:
    /// Reads "xml/chapter/adventurelist.xml" into the template list (file
    /// order) again, whether or not a lookup read it already.
    void initExplorerTemplete();

    /// The template with that id, or null.
    QD_ExplorerData* getExplorerInAllDataByID(uint16_t id) const;
    /// The active record with that id, or null.
    QD_ExplorerData* getExplorerDataByID(uint16_t id) const;
    /// The open encounters and active shops, in the order they became active.
    engine::CCArray* getExplorerArray() const { return m_pActive; }
    /// Every template, in file order.
    engine::CCArray* getTempleteArray() const;
    /// The chapter's dungeon list (QD_ExpDungeonData), or null.
    engine::CCArray* getDungeonArrayByChapterID(uint16_t id) const;

    /// Reads "xml/chapter/chapter_<id>.xml" into a new dungeon list unless one
    /// is stored; false only when the file cannot be read.
    bool initDungeonsByChapterID(uint16_t id);
    /// Drops the chapter's dungeon list; whether one was there.
    bool removeDungeonsByChapterID(uint16_t id);
    /// Removes the first active record with that id with its reminders, then
    /// drops the chapter's dungeon list.
    void removeExplorerByChapterId(uint16_t id);

    /// Whether the role holds `amount` of the cost type: 1 diamonds (gold +
    /// gold bonus), 2 coins, 3 reputation, 4 spending points; others false.
    bool isEngouCost(int costType, int amount) const;

    /// Schedules the close-time reminder of a record becoming active.
    void addTip(QD_ExplorerData* record);
    /// The reminder key of a record: "chapter<id>type<type>".
    static std::string tipKey(const QD_ExplorerData* record);

    /// True from cs_shop_buy until the first 10705 reply.
    bool isPurchasePending() const { return m_bPurchasePending; }

    // Requests (each names its reply).
    void cs_explore_list();                                     ///< 10512 -> 10513
    void cs_explore_auto_explore_check();                       ///< 10518 -> 10519
    void cs_explore_encounter_pass_reward(uint16_t chapterId);  ///< 10520 -> 10521
    void cs_shop_buy_num();                                     ///< 10701 -> 10702
    /// 10704 {u16 shop, u16 sell id, u8 count} -> 10705; marks the purchase pending.
    void cs_shop_buy(uint16_t shop, uint16_t sellId, uint8_t count);
    void cs_shop_refresh(uint16_t shopId);  ///< 10720 {u16 shop} -> 10721

    // Readers. Each reads the body after the message id.
    /// 10502 head: the result; result 1 activates its entries, 2-5 show the
    /// failure dialog. The reward fields are left unread. -1 when the body is short.
    int sc_explore_one(SerBuffer* data);
    void sc_explore_dungeon_list(SerBuffer* data);  ///< 10505
    void sc_explore_list(SerBuffer* data);          ///< 10513
    void sc_explore_close(SerBuffer* data);         ///< 10509 push
    void sc_explore_auto_check(SerBuffer* data);    ///< 10519
    /// 10521: whether the result was 1 (others show the failure dialog).
    bool sc_explore_encounter_pass_reward(SerBuffer* data);
    void sc_shop_buy_num(SerBuffer* data);       ///< 10702
    void sc_shop_buy(SerBuffer* data);           ///< 10705
    void sc_shop_encounter(SerBuffer* data);     ///< 10711
    void sc_shop_new(SerBuffer* data);           ///< 10713 push
    void sc_shop_refresh(SerBuffer* data);       ///< 10721
    void sc_shop_auto_refresh(SerBuffer* data);  ///< 10730 push

    /// The reply handler: routes by message id.
    void onServerMsgRecv(engine::CCNode* sender, void* response);

private:
    QD_ExplorerManager();
    ~QD_ExplorerManager() override;

    /// Marks the template table read, failed or not, and reads it; the list is
    /// the store's cache of the file, so a const lookup may fill it.
    void readTemplates() const;

    /// The shop template whose shop id is `shopId`; with `otherIsItemShop`
    /// any id but the general shop's names the item shop. Null when none.
    QD_ExplorerShop* shopTemplateFor(uint16_t shopId, bool otherIsItemShop) const;
    /// Activates `shop` when it is not, replaces its goods (bought 0) and
    /// sets its refresh time.
    void applyShopEntry(QD_ExplorerShop* shop, const std::vector<uint16_t>& sellIds, uint32_t refreshTime);

    engine::CCArray* m_pTemplates = nullptr;               // owned, QD_ExplorerData
    engine::CCArray* m_pActive = nullptr;                  // owned, template objects
    std::map<uint16_t, engine::CCArray*> m_dungeons;       // retained lists
    bool m_bPurchasePending = false;
    mutable bool m_bTemplatesRead = false;
};
