/*
 * Loads the composition formulas and the random-composition costs into two maps when the singleton
 * is first asked for, then answers lookups from those maps. The message half packs the compose
 * request and unpacks its replies; those functions are static, use no manager state and do not
 * trigger the load. Formulas are reference-counted objects held by the map, while costs are plain
 * numbers under a key packed from star and kind.
 */
#include "model/compose/JN_ComposeMgr.h"

#include "Common/GameLib/UnityXml/QD_XmlFile.h"
#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"
#include "platform/CCCommon.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/WireReader.h"
#include "model/compose/JN_ComposeTemplate.h"
#include "model/shop/JN_RewardDataDetail.h"

namespace {

JN_ComposeMgr* s_composeMgr = nullptr;

// Star 4 of kind 2 becomes 2004. Keys of different kinds stay apart as long as the star is below
// 1000; the load and the lookup must both go through this function.
uint16_t randomKey(int star, int kind) { return static_cast<uint16_t>(star + kind * 1000); }

constexpr uint16_t kComposeRequest = 13201;
constexpr uint16_t kComposeReply = 13202;

// Indexed directly by the reply's result code, so the order of the texts is part of the protocol:
// entry 0 is success, entry 5 the lack of coins.
const char* const kResultTexts[] = {
    "合成成功",
    "合成失败，错误的配方ID",
    "合成失败，材料不足",
    "合成失败，合成的材料组合与配方不一致",
    "合成失败，缺少配方道具",
    "合成失败，金币不足",
    "合成失败，合成所需的材料数量不对",
    "合成失败，参与合成的材料星等不一致",
    "合成失败，参与合成的材料超过最大星级限制",
    "合成失败，经验卡牌不能参与合成",
    "合成失败，炼金工厂守护神不能参与合成",
};

}  // namespace

JN_ComposeMgr* JN_ComposeMgr::getInstance()
{
    if (s_composeMgr == nullptr) {
        s_composeMgr = new JN_ComposeMgr();
        // A failed load is only logged and the instance is kept, so later calls return it without
        // trying again until destroyInstance has run.
        if (!s_composeMgr->init()) engine::CCLog("[Error]:failed to init compose manager!");
    }
    return s_composeMgr;
}

void JN_ComposeMgr::destroyInstance()
{
    if (s_composeMgr != nullptr) s_composeMgr->release();
    s_composeMgr = nullptr;
}

JN_ComposeMgr::~JN_ComposeMgr()
{
    for (auto& entry : m_templates) entry.second->release();
}

bool JN_ComposeMgr::init()
{
    QD_XmlFile* formulas = QD_XmlFile::create("xml/item/combine.xml");
    QD_XmlFile* random = QD_XmlFile::create("xml/item/RandomCombine.xml");
    // Both false returns come before the first write to a map, so a failed load adds nothing.
    if (formulas == nullptr || random == nullptr) return false;
    auto* nodes = engine::CCArray::create();
    if (!formulas->queryNodesByName("Composes|compose", nodes)) return false;
    for (engine::CCObject* object : *nodes) {
        auto* formula = new JN_ComposeTemplate();
        if (formula->init(static_cast<QD_XmlNode*>(object))) {
            // Indexing creates a null slot for a new id, so a non-null slot means a repeated id,
            // whose earlier formula must be released before it is overwritten. The map takes over
            // the reference made by new.
            auto& slot = m_templates[formula->getComposeID()];
            if (slot != nullptr) slot->release();
            slot = formula;
        } else {
            formula->release();
        }
    }
    const struct {
        const char* path;
        int kind;
    } costs[] = {{"RandomCombine|Monster|Combine", 1}, {"RandomCombine|Item|Combine", 2}};
    for (const auto& cost : costs) {
        // The array is shared by both passes; emptying it keeps Monster nodes from being stored
        // again under kind 2.
        nodes->removeAllObjects();
        random->queryNodesByName(cost.path, nodes);
        for (engine::CCObject* object : *nodes) {
            auto* node = static_cast<QD_XmlNode*>(object);
            m_randomCosts[randomKey(node->queryAttributeByName("star")->intValue(), cost.kind)] =
                node->queryAttributeByName("cost")->intValue();
        }
    }
    return true;
}

JN_ComposeTemplate* JN_ComposeMgr::getComposeTemplateByID(uint16_t id) const
{
    auto found = m_templates.find(id);
    return found != m_templates.end() ? found->second : nullptr;
}

int64_t JN_ComposeMgr::getRandomCombine(int star, int kind) const
{
    auto found = m_randomCosts.find(randomKey(star, kind));
    return found != m_randomCosts.end() ? found->second : 0;
}

void JN_ComposeMgr::cs_combine_do(uint8_t mode, uint16_t composeId, uint8_t kind, const uint64_t* uids,
                                  uint16_t count)
{
    // The order and widths of these writes are the wire layout. The caller must supply at least
    // count uids; with a count of 0 the pointer is not read.
    playermsg::send(kComposeRequest, kComposeReply, [&](SerBuffer& out) {
        out.WriteUINT8(mode);
        out.WriteUINT16(composeId);
        out.WriteUINT8(kind);
        out.WriteUINT16(count);
        for (uint16_t i = 0; i < count; ++i) out.WriteUINT64(uids[i]);
    });
}

const char* JN_ComposeMgr::resultText(unsigned int code)
{
    return code < sizeof(kResultTexts) / sizeof(kResultTexts[0]) ? kResultTexts[code] : nullptr;
}

bool JN_ComposeMgr::readResultCode(SerBuffer* body, uint8_t& code)
{
    playermsg::WireReader in(body);
    return in.u8(code);
}

void JN_ComposeMgr::readProducts(SerBuffer* body, int kind, engine::CCArray* out)
{
    playermsg::WireReader in(body);
    uint16_t count = 0;
    if (!in.u16(count)) return;
    for (unsigned int i = 0; i < count; ++i) {
        uint16_t templateId = 0, unused = 0;
        uint8_t level = 0, rank = 0;
        // The extra u16 is consumed only for kind 2, which keeps level and rank aligned: a record
        // takes 4 bytes for kind 1 and 6 for kind 2.
        if (!in.u16(templateId) || (kind == 2 && !in.u16(unused)) || !in.u8(level) || !in.u8(rank)) return;
        auto* product = new JN_RewardDataDetail();
        product->setTemplateID(templateId);
        // Reward types number the two groups the other way round from compose kinds, so 1 becomes
        // 2 and 2 becomes 1.
        product->setType(kind == 1 ? 2 : 1);
        product->setLevel(level);
        product->setRank(rank);
        out->addObject(product);
        // The array retains what it is given, so this drops the creating reference and leaves the
        // array as owner.
        product->release();
    }
}
