// Feeds arbitrary bytes to the bag's readers. The first byte picks the
// reader, the rest is the input: the sale reply (10608) as the sale windows
// read it, the union reply (10632) as the union lists read it, and suit
// table text ("suits|set") as the suit table reads it. Nothing may be read
// past the data, no reward is kept that the body had no bytes for, and every
// suit keeps at most six parts with texts for its attributes or none.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <libxml/parser.h>

#include "Common/GameLib/UnityXml/QD_XmlFile.h"
#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "Common/SerBuffer.h"
#include "FuzzSupport.h"
#include "GameFuzzSupport.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"
#include "features/growth/QD_LayerItemUnionUnit.h"
#include "model/player/JN_SuitActivateData.h"
#include "model/player/JN_SuitAttribute.h"
#include "model/player/JN_SuitTemplate.h"
#include "features/bag/QD_LayerListItemSale.h"

namespace {

void require(bool condition)
{
    if (!condition) std::abort();
}

void suits(const uint8_t* data, size_t size)
{
    xmlDoc* doc = xmlReadMemory(reinterpret_cast<const char*>(data), static_cast<int>(size), "suit.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (doc == nullptr) return;
    auto* tree = new QD_XmlFile();
    tree->read2Array(doc);
    xmlFreeDoc(doc);
    auto* sets = engine::CCArray::create();
    tree->queryNodesByName("suits|set", sets);
    for (engine::CCObject* object : *sets) {
        JN_SuitTemplate* suit = JN_SuitTemplate::create(static_cast<QD_XmlNode*>(object));
        require(suit != nullptr);
        require(suit->getGroupCount() <= JN_SuitTemplate::kMaxParts);
        auto* steps = engine::CCArray::create();
        suit->getActivateOptionsByPartCount(steps, 6);
        for (engine::CCObject* step : *steps) {
            auto* attributes = engine::CCArray::create();
            static_cast<JN_SuitActivateData*>(step)->getActivateAttr(attributes);
            for (engine::CCObject* attribute : *attributes)
                static_cast<JN_SuitAttribute*>(attribute)->getAttrDescribe();
        }
    }
    tree->release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::fillGameSeams();
    static const bool quiet = [] {
        fuzz::silenceEngineLog();
        return true;
    }();
    (void)quiet;
    if (size < 1 || size > 0xFFF0) return 0;
    const unsigned int choice = data[0] % 3;
    if (choice == 2) {
        suits(data + 1, size - 1);
    } else {
        SerBuffer buf;
        buf.m_vecData.assign(data + 1, data + size);
        if (choice == 0) {
            uint8_t result = 0;
            uint32_t coin = 0;
            auto* rewards = engine::CCArray::create();
            const bool read = QD_LayerListItemSale::readSaleReply(&buf, result, rewards, coin);
            // Each reward takes seven bytes after the result and the count.
            require(rewards->count() == 0 || size - 1 >= 3 + rewards->count() * 7);
            require(!read || result != 1 || size - 1 >= 7 + rewards->count() * 7);
        } else {
            uint16_t item = 0;
            const bool read = QD_LayerItemUnionUnit::readUnionReply(&buf, item);
            require(!read || size - 1 >= 3);
        }
        require(buf.m_nReadPos <= buf.m_vecData.size());
    }
    engine::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
