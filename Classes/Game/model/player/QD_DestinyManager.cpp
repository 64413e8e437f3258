/*
 * Loads the attribute names and then the destinies, so that each bonus gets its display name while
 * it is being read. After that the tables are only looked up: a destiny by its id, a name by its
 * type through an index that gives the same answer as walking the names file from the top.
 * getInstance() creates and loads the manager in one step.
 */
#include "model/player/QD_DestinyManager.h"

#include "Common/QD_XmlReader.h"
#include "cocoa/CCArray.h"
#include "model/player/QD_DestinyAttribute.h"
#include "model/player/QD_DestinyData.h"
#include "model/player/detail/XmlRows.h"

#include <cstdlib>
#include <cstring>

namespace {

QD_DestinyManager* s_destinyManager = nullptr;

// Reads one "Attribute" element (Type and Value in any order; a missing one
// stays 0) and names it.
QD_DestinyAttribute* readAttribute(const xmlNode* node, const QD_DestinyManager& manager)
{
    // The caller gets the reference from new and releases it once the destiny's array holds the
    // attribute.
    auto* attribute = new QD_DestinyAttribute();
    for (const xmlAttr* attr = node->properties; attr != nullptr; attr = attr->next) {
        if (std::strcmp(playerxml::name(attr), "Type") == 0)
            attribute->setType(playerxml::toInt(playerxml::text(attr)));
        else if (std::strcmp(playerxml::name(attr), "Value") == 0)
            attribute->setValue(static_cast<float>(std::atof(playerxml::text(attr).c_str())));
    }
    // Runs after the loop because the look-up goes by type, and "Type" may be the last attribute.
    manager.getDestinyAttribute(attribute);
    return attribute;
}

}  // namespace

QD_DestinyManager* QD_DestinyManager::getInstance()
{
    if (s_destinyManager == nullptr) {
        s_destinyManager = new QD_DestinyManager();
        s_destinyManager->load();
    }
    return s_destinyManager;
}

void QD_DestinyManager::destroyInstance()
{
    // Destinies handed out earlier and not retained by their users are gone after this.
    delete s_destinyManager;
    s_destinyManager = nullptr;
}

QD_DestinyManager::~QD_DestinyManager()
{
    // Gives back the reference from new that load() left in the map.
    for (auto& entry : m_destinies) entry.second->release();
}

QD_DestinyData* QD_DestinyManager::getDestinyDataByID(int id) const
{
    // The same cast as in load(), so a negative id finds its entry: -1 becomes 4294967295 on both
    // sides.
    auto found = m_destinies.find(static_cast<unsigned int>(id));
    return found != m_destinies.end() ? found->second : nullptr;
}

void QD_DestinyManager::getDestinyAttribute(QD_DestinyAttribute* attribute) const
{
    if (attribute == nullptr) return;
    // The element reached first: the first one of the attribute's type or
    // the first untyped one, whichever comes earlier in the file.
    const auto typed = m_namesByType.find(attribute->getType());
    const PlacedName* found = typed != m_namesByType.end() ? &typed->second : nullptr;
    // With the untyped name at place 3 and the type's own at place 5 the untyped one wins; with
    // the places exchanged the typed one does.
    if (m_hasUntypedName && (found == nullptr || m_untypedName.place < found->place)) found = &m_untypedName;
    if (found != nullptr) attribute->setName(found->name);
}

void QD_DestinyManager::loadAttributeNames()
{
    xmlDoc* doc = QD_XmlReader::readXml("xml/description/general_atrribute.xml");
    if (doc == nullptr) return;
    const xmlNode* root = xmlDocGetRootElement(doc);
    // Counts each child node, skipped ones too. Places are only compared with each other, so gaps
    // do not matter.
    std::size_t place = 0;
    for (const xmlNode* node = root ? root->children : nullptr; node != nullptr; node = node->next, ++place) {
        if (!playerxml::isElement(node, "Attribute")) continue;
        // The types before the first "Name": an element names a type only
        // when each of them is that type.
        bool typed = false;
        bool reachable = true;
        int type = 0;
        for (const xmlAttr* attr = node->properties; attr != nullptr && reachable; attr = attr->next) {
            if (std::strcmp(playerxml::name(attr), "Type") == 0) {
                const int value = playerxml::toInt(playerxml::text(attr));
                // Type 3 followed by Type 4 makes the element unreachable: a look-up for 3 stops
                // at the 4, and one for 4 stops at the 3.
                reachable = !typed || value == type;
                typed = true;
                type = value;
            } else if (std::strcmp(playerxml::name(attr), "Name") == 0) {
                PlacedName entry{place, playerxml::text(attr)};
                if (!typed && !m_hasUntypedName) {
                    m_untypedName = std::move(entry);
                    m_hasUntypedName = true;
                } else if (typed) {
                    // emplace() keeps an entry that is already there, so the first element of a
                    // type wins.
                    m_namesByType.emplace(type, std::move(entry));
                }
                // What follows the name does not count: an element with "Name" first and "Type"
                // second is untyped.
                break;
            }
        }
    }
    xmlFreeDoc(doc);
}

void QD_DestinyManager::load()
{
    // Has to come first, since readAttribute() names each bonus from these tables. Without the
    // names file the destinies still load, with nameless bonuses.
    loadAttributeNames();
    xmlDoc* doc = QD_XmlReader::readXml("xml/destiny.xml");
    if (doc == nullptr) return;
    const xmlNode* root = xmlDocGetRootElement(doc);
    for (const xmlNode* node = root ? root->children : nullptr; node != nullptr; node = node->next) {
        if (!playerxml::isElement(node, "destiny")) continue;
        auto* destiny = new QD_DestinyData();
        for (const xmlAttr* attr = node->properties; attr != nullptr; attr = attr->next) {
            const char* name = playerxml::name(attr);
            const std::string value = playerxml::text(attr);
            if (std::strcmp(name, "destinyID") == 0) destiny->setDestinyID(playerxml::toInt(value));
            else if (std::strcmp(name, "destinyName") == 0) destiny->setDestinyName(value);
            else if (std::strcmp(name, "destinyType") == 0) destiny->setDestinyType(playerxml::toInt(value));
            else if (std::strcmp(name, "destinyNeed1") == 0) destiny->setDestinyNeed1(playerxml::toInt(value));
            else if (std::strcmp(name, "destinyNeed2") == 0) destiny->setDestinyNeed2(playerxml::toInt(value));
            else if (std::strcmp(name, "destinyNeed3") == 0) destiny->setDestinyNeed3(playerxml::toInt(value));
            else if (std::strcmp(name, "destinyNeed4") == 0) destiny->setDestinyNeed4(playerxml::toInt(value));
        }
        for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
            if (!playerxml::isElement(child, "Attribute")) continue;
            QD_DestinyAttribute* attribute = readAttribute(child, *this);
            destiny->getDestinyAttributeArray()->addObject(attribute);
            attribute->release();
        }
        // The map takes over the reference from new without a further retain. For a repeated id
        // nothing is inserted, and the new destiny is freed here together with its bonuses.
        if (!m_destinies.emplace(static_cast<unsigned int>(destiny->getDestinyID()), destiny).second)
            destiny->release();
    }
    xmlFreeDoc(doc);
}
