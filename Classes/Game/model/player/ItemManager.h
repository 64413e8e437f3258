#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "model/base/QD_DataManager.h"

class DescriptionCommonUnit;
class ItemData;
class ItemTemplete;
class JN_UseItemRule;
struct SerBuffer;

namespace engine {
class CCArray;
class CCNode;
class CCSprite;
}  // namespace engine

// The item store: the item templates and item tables of "xml/item/", the bag
// (every owned stack) kept sorted and split into sub-lists by item type, and
// the messages of modules 106 (items) and 110 (daily rewards). Windows read
// the public lists directly; every change of the bag's membership rebuilds
// the sub-lists, so they always reflect the bag. The item templates and the
// use limits are read when the store is made; the quality cost, reward and
// treasure tables at their first lookup. Lazily created singleton,
// destroyed by the loading scene at each login. Main thread only.
//
// Sections: life and tables (ItemManager.cpp); look-ups, bag order and
// sub-lists (ItemManager.cpp); requests and replies (ItemManagerMessages.cpp).
class ItemManager : public QD_DataManager {
public:
    /// Universal general pieces for 3-, 4-, 5-star generals (21141 to 21143)
    /// and equipment pieces for 3-, 4-, 5-star equipment (21144 to 21146).
    static constexpr uint16_t kUniversalGerPiece3 = 21141;
    static constexpr uint16_t kUniversalEquipPiece5 = 21146;
    static constexpr int kTreasureKinds = 14;
    static constexpr int kTreasureRanks = 10;
    /// Reply ids the store registers for while it exists.
    static constexpr int kItemReplyIds[] = {10602, 10605, 10613, 10614, 10612, 10610, 10608, 10618, 11002,
                                            11006, 10619, 10621, 10623, 10624, 10626, 10632, 10634, 10638};

    static ItemManager* getInstance();
    static void destroyInstance();
    ~ItemManager() override;

    // ------------------------------------------------ templates and tables
    /// Template (owned by the store) or null.
    ItemTemplete* getItemTempleteByID(uint16_t id) const;
    /// The template's Name, or "".
    std::string getItemNameByTid(unsigned int id) const;
    /// The template's Name, or "".
    std::string realNameByTypeID(uint16_t id) const { return getItemNameByTid(id); }
    /// Entry of "itematrribute.xml" / "itemtype.xml"; null when absent.
    DescriptionCommonUnit* getItemAttributeCommon(uint16_t kind) const;
    DescriptionCommonUnit* getItemTypeCommon(uint16_t type) const;
    /// Value of a rank in the treasure rank table of `kind` (0 to 13); 0 when absent.
    int getTresureOtherAttributeValue(uint16_t kind, uint8_t rank) const;
    /// Treasure experience of a rank (5-star table for star 5); 0 above rank 9.
    uint16_t getExpByRank(uint8_t rank, uint8_t star) const;
    /// First rank 0 to 9 whose table entry exceeds `exp`; 9 when none does.
    uint8_t getRankByExp(uint16_t exp, uint8_t star) const;
    /// The tables below are read at their first lookup, each once; a missing
    /// or unreadable file gives an empty list (and zero values).
    /// QD_ItemQualityCostTemplete rows of "xml/item/item_rank.xml", file order.
    engine::CCArray* getQualityCostArray() const;
    /// RewardTemplete rows of "xml/item/reward_daily.xml", "reward_level.xml"
    /// and "reward_title.xml", file order.
    engine::CCArray* getDailyRewardArray() const;
    engine::CCArray* getLevelRewardArray() const;
    engine::CCArray* getTitleRewardArray() const;
    /// Re-reads "xml/item/Item_UseTimes.xml" and merges every row (midnight).
    void initUseItemLastTimes();
    /// Merges a rule: an existing rule of that item takes its LastTime and,
    /// when not 0, its Type; otherwise the rule is appended. False for null.
    bool setUseItemLastTimes(JN_UseItemRule* rule);
    /// Uses left today of the item; -1 without rule.
    int getUseItemLastTimesByTID(uint16_t id) const;
    /// What the item refills; 0 without rule.
    int getUseItemType(uint16_t id) const;
    /// Appends the item id of every rule of that type, in list order.
    void getUseItemTidByType(int type, std::vector<uint16_t>& out) const;

    // ------------------------------------------------ owned items
    /// Every stack of the bag, worn items included (owned by the bag).
    engine::CCArray* getItemArray() const { return m_pItemArray; }
    /// First bag item with that uid, or null (owned by the bag).
    ItemData* getItemDataByUID(uint64_t uid) const;
    ItemData* getEquipByUID(uint64_t uid) const;
    ItemData* getTreasureByUID(uint64_t uid) const;
    /// Sum of the stack counts of the bag items of a template.
    unsigned int getItemEntityCount(unsigned int id) const;
    /// Over free bag items of a template with level 9 or less and rank 0:
    /// the stack count when 2 or more, else 1.
    unsigned int getItemNumForExchangeByType(uint16_t id) const;
    /// Template star; without template rank / 10; without the item 0.
    int getItemQualityByUid(uint64_t uid) const;
    /// Sale price, single precision: Cost x (1 + 0.1 level) x (1 + 0.1 rank).
    unsigned int getItemCostByUID(uint64_t uid) const;
    /// Reinforcement cost from the enhance description tables (single precision).
    unsigned int getEnhanceItemCostByUID(uint64_t uid) const;
    /// Compositions one piece stack allows; 0 for a template with ComposeNum 0.
    unsigned int getCanComposGerNumByType(ItemData* piece) const;
    unsigned int getCanComposItemNumByType(ItemData* piece) const;
    /// Totals over the general-piece / equipment-piece list.
    unsigned int getCanComposGerNum() const;
    unsigned int getCanComposItemNum() const;
    /// Display name: Name; "[完美]%s" at rank 10; "%s +%d" at other ranks
    /// above 0; "" without the item or its template.
    std::string realName(uint64_t uid) const;
    /// "%s：%s%d%s" of the attribute name ("error" when absent), the sign, the
    /// magnitude (/ 100 with "%" for kinds 13 and 14, else " ").
    std::string attrConvertToDes(int kind, float value) const;
    /// The same without the name ("%s%d%s").
    std::string attrConvertToDesValue(int kind, float value) const;
    /// Loads "pic_1.plist" and "pic_2.plist" and shows the frame on the
    /// sprite when the cache has it; nothing for a null sprite or empty name.
    void setSpriteFrame(engine::CCSprite* sprite, const std::string& name) const;

    /// Sorts the bag (worn first; rank + 100 x star, level descending;
    /// template id ascending; equal items keep their order), then the sub-lists.
    void sortItemDataArray();
    /// Rebuilds every sub-list from the bag.
    void updateSubArray();
    /// Moves type-24 items ahead of the type-38 items before them.
    void sortOtherArray();
    void removeItemByUID(uint64_t uid);
    /// Takes `n` from the first stack with that uid (removes it when n reaches
    /// its count); then rebuilds the sub-lists.
    void removeItem(uint64_t uid, uint8_t n);
    /// The same for the first stack of a template.
    void removeItemByTypeID(uint16_t id, uint8_t n);
    /// Takes `n` of a template from its stacks in bag order, as many stacks
    /// as that needs (all of them when the bag holds fewer); then rebuilds
    /// the sub-lists.
    void removeItemsByTypeID(uint16_t id, unsigned int n);
    void clearItemForSell();
    void removeItemAfterSell();
    std::vector<uint16_t>& getEnhanceLevelList() { return m_enhanceLevels; }
    uint64_t getLastEnhanceItemUID() const { return m_lastEnhanceUid; }
    /// The equipment list of item type 1, 2, 3, 33, 34, 35 or 36 in the
    /// store's order; null for any other type.
    engine::CCArray* getEquipArrayByType(int type) const;

    // ------------------------------------------------ requests (module 106, 110)
    void cs_item_bag();
    void cs_item_equip();
    /// Sends the marked items; with none, sends nothing and shows "未选择出售道具.".
    void cs_item_sell();
    void cs_item_up_equip(uint64_t gerUid, uint8_t pos, uint64_t itemUid, uint64_t oldWearer);
    void cs_item_use(uint64_t uid, uint8_t count);
    void cs_item_reinforce(uint64_t uid, uint64_t wearer);
    void cs_item_max_reinforce(uint64_t uid, uint64_t wearer);
    void cs_item_up_rank(uint64_t main, uint64_t material, uint64_t mainWearer, uint64_t materialWearer);
    /// The materials (ItemData) become the pending list.
    void cs_item_eat(uint64_t treasureUid, engine::CCArray* materials);
    void cs_item_use_info();
    /// The first daily-reward state of `type`: its value (the reward day)
    /// and whether it is taken; false when the list holds none.
    bool firstDailyState(uint8_t type, int& value, bool& taken) const;
    void cs_daily_get_list();
    void cs_daily_draw(uint8_t type);

    /// Reply handler of the registered ids; `data` is the SocketResponse.
    void onServerMsgRecv(engine::CCNode* node, void* data);

    /// Reads a bag record / worn-item record into `item`; false when the
    /// buffer ran short (fields not supplied keep their values).
    static bool readItemRecord(SerBuffer* buf, ItemData* item);
    static bool readWornItemRecord(SerBuffer* buf, ItemData* item);

    // ------------------------------------------------ lists (read by windows)
    engine::CCArray* m_pItemArray = nullptr;        ///< the bag
    engine::CCArray* m_pEquipArray = nullptr;       ///< types 1, 2, 3, 33-36
    engine::CCArray* m_pEquipType1Array = nullptr;
    engine::CCArray* m_pEquipType2Array = nullptr;
    engine::CCArray* m_pEquipType3Array = nullptr;
    engine::CCArray* m_pEquipType33Array = nullptr;
    engine::CCArray* m_pEquipType34Array = nullptr;
    engine::CCArray* m_pEquipType35Array = nullptr;
    engine::CCArray* m_pEquipType36Array = nullptr;
    engine::CCArray* m_pTreasureArray = nullptr;    ///< types 4-17, 25-32
    engine::CCArray* m_pType18Array = nullptr;
    engine::CCArray* m_pOtherArray = nullptr;       ///< 24 and 38 in front, then 19
    engine::CCArray* m_pEquipPieceArray = nullptr;  ///< types 21-23
    engine::CCArray* m_pGerPieceArray = nullptr;    ///< type 20
    engine::CCArray* m_pFormulaArray = nullptr;     ///< type 37
    engine::CCArray* m_pSpareArray = nullptr;       ///< emptied with the others, never filled
    engine::CCArray* m_pPendingMaterials = nullptr; ///< of the last treasure refinement
    engine::CCArray* m_pUseRuleArray = nullptr;     ///< JN_UseItemRule
    engine::CCArray* m_pDailyStateArray = nullptr;  ///< DailyRewardValue

private:
    ItemManager();

    bool initItemTemplete();
    /// The readers of the tables read at their first lookup; each marks its
    /// table read first, so a table whose file is missing or unreadable is
    /// not tried again by a lookup (its lookups give their empty value).
    /// The lists they fill are the store's cache of the files, so a const
    /// lookup may read them.
    bool initQualityCost() const;
    bool initDailyRewardTemplete() const;
    bool initLevelRewardTemplete() const;
    bool initTitleRewardTemplete() const;
    bool initRewardTable(const char* file, const char* idName, engine::CCArray* table) const;
    bool initExp() const;
    bool initItemRank() const;

    /// The item's type: the cached one, else its template's (then cached).
    uint8_t classify(ItemData* item) const;
    unsigned int composeCount(ItemData* piece, bool generalPieces) const;
    std::vector<engine::CCArray*> subLists() const;

    void readItemList(SerBuffer* buf, bool worn);
    void sc_item_bag(SerBuffer* buf);
    void sc_item_equip(SerBuffer* buf);
    void sc_item_new(SerBuffer* buf);
    void sc_item_update(SerBuffer* buf);
    void sc_item_delete(SerBuffer* buf);
    void sc_item_update_rank(SerBuffer* buf);
    void sc_item_down_equip(SerBuffer* buf);
    void sc_item_up_equip(SerBuffer* buf);
    void sc_item_sell(SerBuffer* buf);
    void sc_item_use(SerBuffer* buf);
    void sc_item_use_info(SerBuffer* buf);
    void sc_item_reinforce(SerBuffer* buf);
    void sc_item_max_reinforce(SerBuffer* buf);
    void sc_item_up_rank(SerBuffer* buf);
    void sc_item_eat(SerBuffer* buf);
    void sc_item_compose(SerBuffer* buf);
    void sc_daily_get_list(SerBuffer* buf);
    void sc_daily_draw(SerBuffer* buf);

    /// One reference per template; the first row of an id stays.
    std::map<uint16_t, ItemTemplete*> m_templates;
    engine::CCArray* m_pQualityCostArray = nullptr; // QD_ItemQualityCostTemplete
    engine::CCArray* m_pDailyRewardArray = nullptr; // RewardTemplete
    engine::CCArray* m_pLevelRewardArray = nullptr; // RewardTemplete
    engine::CCArray* m_pTitleRewardArray = nullptr; // RewardTemplete
    /// Treasure rank tables by kind 0 to 13: rank -> value.
    mutable std::map<uint8_t, int> m_treasureRanks[kTreasureKinds];
    mutable uint16_t m_treasureExp[kTreasureRanks] = {};
    mutable uint16_t m_treasureExp5[kTreasureRanks] = {};
    mutable bool m_bQualityCostRead = false;
    mutable bool m_bDailyRewardRead = false;
    mutable bool m_bLevelRewardRead = false;
    mutable bool m_bTitleRewardRead = false;
    mutable bool m_bExpRead = false;
    mutable bool m_bRankRead = false;
    std::vector<uint16_t> m_enhanceLevels;
    uint64_t m_lastEnhanceUid = 0;
};
