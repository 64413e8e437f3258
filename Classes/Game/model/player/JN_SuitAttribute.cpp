/*
 * Reads a type and value pair from a node and turns it into display text. The text comes from a
 * format table indexed directly by type, so the order of its entries must match the type numbers.
 * The static describe() does the work, which lets text be made without an attribute object.
 */
#include "model/player/JN_SuitAttribute.h"

#include <cstdio>

#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "cocoa/CCString.h"
#include "platform/CCCommon.h"

namespace {

// Formats of the attribute types 1 to 22; null where a type has no text.
const char* const kFormats[] = {
    nullptr,         "+%d攻击",   "+%d生命",     "+%d破甲",     "+%d护甲", "+%d法穿",
    "+%d法抗",       "+%d暴击",   "+%d韧性",     "+%d命中",     "+%d闪避", "+%d初始能量",
    "+%d能量上限",   "+%d%%吸血", "+%d%%反弹",   "+%d击晕",     "+%d抗晕", nullptr,
    nullptr,         nullptr,     nullptr,       "+%d%%攻击",   "+%d%%生命",
};

}  // namespace

JN_SuitAttribute* JN_SuitAttribute::create(QD_XmlNode* node)
{
    auto* attribute = new JN_SuitAttribute();
    if (!attribute->init(node)) {
        attribute->release();
        return nullptr;
    }
    attribute->autorelease();
    return attribute;
}

bool JN_SuitAttribute::init(QD_XmlNode* node)
{
    if (node == nullptr) return false;
    m_type = node->queryAttributeByName("type")->intValue();
    m_value = node->queryAttributeByName("value")->intValue();
    return true;
}

std::string JN_SuitAttribute::getAttrDescribe() const { return describe(m_type, m_value); }

std::string JN_SuitAttribute::describe(int type, int value)
{
    const int kinds = static_cast<int>(sizeof(kFormats) / sizeof(kFormats[0]));
    // The table has 23 entries, 0 to 22; types 0 and 17 to 20 are null and must be caught before
    // snprintf uses the format.
    if (type < 0 || type >= kinds || kFormats[type] == nullptr) {
        engine::CCLog("Unknow attribute:%d", type);
        return std::string();
    }
    char text[64];
    // A doubled percent sign prints one: type 21 with value 8 gives "+8%攻击".
    std::snprintf(text, sizeof(text), kFormats[type], value);
    return text;
}
