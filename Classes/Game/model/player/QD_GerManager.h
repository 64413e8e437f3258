#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "cocoa/CCObject.h"

class GerData;
class GerTemplete;
struct SerBuffer;

namespace engine {
class CCArray;
class CCNode;
}  // namespace engine

// The generals store: the template of every general kind ("xml/general.xml"),
// the experience, rank-cost and god/saint-cost tables (each table read at its
// first lookup, once), and the generals the player owns (module 104) in
// display order. Process-wide singleton, made on
// first use and destroyed by the loading scene at each login. Main thread only.
class QD_GerManager : public engine::CCObject {
public:
    static constexpr int kMaxLevel = 240;

    static QD_GerManager* getInstance();
    static void destroyInstance();
    ~QD_GerManager() override;

    // Look-ups.
    /// Template of a kind (owned by the store); null when there is none. The
    /// first lookup reads the template table; a missing or unreadable file
    /// leaves it empty.
    GerTemplete* getGerTempleteByID(unsigned short type) const;
    /// First owned general with that uid; null when none.
    GerData* getGerDataByUID(unsigned long long uid) const;
    bool isGerExist(unsigned long long uid) const { return getGerDataByUID(uid) != nullptr; }
    /// The owned generals (GerData) in display order; owned by the store.
    engine::CCArray* getGerDataArray() const { return m_gers; }
    /// Template star of an owned general; 0 when it or its template is missing.
    uint8_t getGerTemplateStarByUID(unsigned long long uid) const;
    /// Owned generals of that kind outside the line-up, level 9 or less, rank 0.
    int getGerNumByType(unsigned short type) const;
    /// Experience-table entry of a level 0 to 240 (0 outside, and for every
    /// level when the table is missing or unreadable; read at the first lookup).
    unsigned long long getExpByLevel(int level) const;
    /// The smallest level 1 to 240 whose table entry exceeds `exp`; 240 when none.
    int calLevelByExp(unsigned long long exp) const;
    /// Experience an owned general gives when eaten: exp / 2 plus a bonus by
    /// template star (10, 20, 50, 100, 200 for stars 1 to 5); 0 otherwise.
    unsigned long long calEatExpByUID(unsigned long long uid) const;
    /// Attack and HP of a base value at a level and rank, in single precision,
    /// truncated toward zero: base x (1 + 0.1 (level - 1)) x 2^(rank / 10).
    static int calGerAttack(int base, unsigned short level, unsigned short rank);
    static int calGerHP(int base, unsigned short level, unsigned short rank);

    // Display names: the form name of the rank band, "%s +%d" with the last
    // digit of the rank when it is not 0; " " when the general or its
    // template is missing.
    std::string getGerRealName(long long uid) const;
    /// The same with "%s+%d".
    std::string getGerRealNameNoSpace(long long uid) const;
    /// First-form name of a kind; " " without template.
    std::string getGerRealNameWithType(short type) const;
    /// Name by kind and rank.
    std::string getGerRealName(unsigned short type, unsigned short rank) const;

    // Changes made by other windows.
    /// Puts the owned list in display order: line-up first; experience cards
    /// after the others of their group; star, rank, level descending; type
    /// id ascending.
    void sortGerDataArray();
    bool removeGerByUID(unsigned long long uid);
    void clearGerForSell();
    void removeGerAfterSell();
    void setGerInHomeLand(unsigned long long uid, bool inHomeLand);

    // Tables. The two cost tables are read at their first lookup, each once;
    // a missing or unreadable file gives an empty list.
    /// QD_GerQualityCostTemplete rows of "xml/ger_rank.xml" in file order; owned.
    engine::CCArray* getQualityCostArray() const;
    /// QD_GerQualityCostSpecialTemplete rows of "xml/ger_rank_god.xml" in
    /// file order; owned.
    engine::CCArray* getGodCostArray() const;
    /// The generals named by the last eat request; owned.
    engine::CCArray* getPendingFoodArray() const { return m_pendingFoods; }

    // Requests.
    /// 10401, no body; reply 10402.
    void cs_ger_info();
    /// 10422: the eating general, then the foods (GerData); reply 10423. The
    /// foods become the pending list.
    void cs_ger_eat(unsigned long long uid, engine::CCArray* foods);
    /// 10424: the general ranked up and the one consumed (0 for god and
    /// saint rank-ups); reply 10425.
    void cs_ger_up_rank(unsigned long long uid, unsigned long long foodUid);

    /// Reply handler of the nine module-104 ids; `data` is the SocketResponse.
    void onServerMsgRecv(engine::CCNode* node, void* data);

    /// Reads one 38-byte general record into `ger`; false (the record is to
    /// be dropped) when its last field cannot be read. A field before it that
    /// cannot be read keeps its value.
    static bool readGerRecord(SerBuffer* buf, GerData* ger);

private:
    QD_GerManager();

    /// Readers of the tables; each marks its table read first (a failed read
    /// is not tried again). The tables are the store's cache of the files,
    /// so a const lookup may read them.
    bool loadTemplates() const;
    bool loadExp() const;
    bool loadQualityCost() const;
    bool loadGodCost() const;

    /// Attack and HP from the template when the record's HP maximum is 0.
    void applyAttackRule(GerData* ger) const;
    /// Reads count records appended to the owned list (stops at a bad record).
    void readRecords(SerBuffer* buf, unsigned int count);
    std::string realName(const GerData* ger, const char* format) const;

    void sc_ger_info(SerBuffer* buf);
    void sc_ger_update(SerBuffer* buf);
    void sc_ger_new(SerBuffer* buf);
    void sc_ger_sell(SerBuffer* buf);
    void sc_ger_update_exp(SerBuffer* buf);
    void sc_ger_eat(SerBuffer* buf);
    void sc_ger_up_rank(SerBuffer* buf);
    void sc_ger_del(SerBuffer* buf);
    void sc_ger_new_list(SerBuffer* buf);

    /// One reference per template; the first template of a type id stays.
    mutable std::map<unsigned short, GerTemplete*> m_templates;
    engine::CCArray* m_gers = nullptr;
    engine::CCArray* m_pendingFoods = nullptr;
    engine::CCArray* m_qualityCosts = nullptr;
    engine::CCArray* m_godCosts = nullptr;
    mutable unsigned long long m_exp[kMaxLevel + 1] = {};
    mutable bool m_bTemplatesRead = false;
    mutable bool m_bExpRead = false;
    mutable bool m_bQualityCostRead = false;
    mutable bool m_bGodCostRead = false;
};
