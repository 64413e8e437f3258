/*
 * Keeps retained objects in a uthash table whose nodes are also linked in insertion order, so one
 * structure serves both lookup and iteration. Operations that take a key first pass acceptKind,
 * which keeps text and integer keys from mixing in one table, and then search it with HASH_FIND.
 * Entries leave through removeNode, which unlinks the node, frees it and releases its object.
 * Copying goes through setObject again, so the copy gets its own nodes and references.
 */
#include "cocoa/CCDictionary.h"

#include <uthash.h>

#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"
#include "cocoa/CCZone.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"

namespace engine {

// The table entry: the public element plus uthash's bookkeeping. A text key is
// hashed over its bytes (the whole key), an integer key over its four bytes.
struct CCDictionary::Node : CCDictElement {
    UT_hash_handle hh;
};

namespace {

// A default-constructed view has no data pointer; uthash compares with memcmp,
// which must not be handed null even for zero bytes.
std::string_view nonNull(std::string_view key) { return key.data() ? key : std::string_view("", 0); }

const char* kindName(CCDictionary::KeyKind kind) {
    return kind == CCDictionary::KeyKind::Text ? "text" : "integer";
}

}  // namespace

CCDictionary::~CCDictionary() { removeAllObjects(); }

CCDictionary* CCDictionary::create() {
    auto* dictionary = new CCDictionary();
    dictionary->autorelease();
    return dictionary;
}

// Does not autorelease, because pools belong to the main thread; the caller must release the
// result. A null path skips the file lookup and gives an empty dictionary.
CCDictionary* CCDictionary::createWithContentsOfFileThreadSafe(const char* path) {
    CCDictionary* dictionary =
        path ? CCFileUtils::sharedFileUtils()->createCCDictionaryWithContentsOfFile(path) : nullptr;
    return dictionary ? dictionary : new CCDictionary();
}

CCDictionary* CCDictionary::createWithContentsOfFile(const char* path) {
    CCDictionary* dictionary = createWithContentsOfFileThreadSafe(path);
    dictionary->autorelease();
    return dictionary;
}

bool CCDictionary::acceptKind(KeyKind kind, bool fix, const char* operation) const {
    if (m_eDictType == kind) return true;
    // An unset dictionary has no entries, so a lookup or removal fails here without a log line,
    // while a store fixes the kind. After setObject(obj, 5), objectForKey("5") is refused and
    // logged as a text key on integer keys.
    if (m_eDictType == KeyKind::Unset) {
        if (fix) m_eDictType = kind;
        return fix;
    }
    CCLog("CCDictionary: %s with a%s %s key on a dictionary of %s keys ignored", operation,
          kind == KeyKind::Integer ? "n" : "", kindName(kind), kindName(m_eDictType));
    return false;
}

void CCDictionary::removeNode(Node* node) {
    // Out of the table before the release, so a destructor that looks at this
    // dictionary sees a consistent table.
    HASH_DEL(m_pElements, node);
    // Read before the delete, because the node holds the only pointer this function has to the
    // object.
    CCObject* object = node->m_pObject;
    delete node;
    object->release();
}

void CCDictionary::setObject(CCObject* object, const std::string& key) {
    if (!object) {
        CCLog("CCDictionary: null object for key \"%s\" not stored", key.c_str());
        return;
    }
    // Comes after the null check, so a refused null object does not fix the kind of a fresh
    // dictionary.
    if (!acceptKind(KeyKind::Text, true, "setObject")) return;
    Node* found = nullptr;
    HASH_FIND(hh, m_pElements, key.data(), key.size(), found);
    if (found && found->m_pObject == object) return;
    // The new entry goes in after the old one leaves, so the key moves to the
    // end of the order; the object is retained first in case the old entry
    // held the last other reference to it.
    object->retain();
    if (found) removeNode(found);
    auto* node = new Node();
    node->m_sKey = key;
    node->m_pObject = object;
    // uthash keeps the key pointer, not a copy, so it must point into the node's own string, which
    // must not change while the node is in the table.
    HASH_ADD_KEYPTR(hh, m_pElements, node->m_sKey.data(), node->m_sKey.size(), node);
}

void CCDictionary::setObject(CCObject* object, int key) {
    if (!object) {
        CCLog("CCDictionary: null object for key %d not stored", key);
        return;
    }
    if (!acceptKind(KeyKind::Integer, true, "setObject")) return;
    Node* found = nullptr;
    HASH_FIND(hh, m_pElements, &key, sizeof(int), found);
    if (found && found->m_pObject == object) return;
    object->retain();
    if (found) removeNode(found);
    auto* node = new Node();
    node->m_iKey = key;
    node->m_pObject = object;
    // The key address is the node's field, since the parameter is gone once this returns.
    HASH_ADD_KEYPTR(hh, m_pElements, &node->m_iKey, sizeof(int), node);
}

CCObject* CCDictionary::objectForKey(std::string_view key) const {
    key = nonNull(key);
    if (!acceptKind(KeyKind::Text, false, "objectForKey") || !m_pElements) return nullptr;
    Node* found = nullptr;
    HASH_FIND(hh, m_pElements, key.data(), key.size(), found);
    return found ? found->m_pObject : nullptr;
}

CCObject* CCDictionary::objectForKey(int key) const {
    if (!acceptKind(KeyKind::Integer, false, "objectForKey") || !m_pElements) return nullptr;
    Node* found = nullptr;
    HASH_FIND(hh, m_pElements, &key, sizeof(int), found);
    return found ? found->m_pObject : nullptr;
}

const CCString* CCDictionary::valueForKey(std::string_view key) const {
    // An absent key, an integer-keyed dictionary and an object of another class all give null here
    // and fall through to the empty string.
    if (auto* string = dynamic_cast<CCString*>(objectForKey(key))) return string;
    return CCString::create("");
}

void CCDictionary::removeObjectForKey(std::string_view key) {
    key = nonNull(key);
    if (!acceptKind(KeyKind::Text, false, "removeObjectForKey") || !m_pElements) return;
    Node* found = nullptr;
    HASH_FIND(hh, m_pElements, key.data(), key.size(), found);
    if (found) removeNode(found);
}

void CCDictionary::removeObjectForKey(int key) {
    if (!acceptKind(KeyKind::Integer, false, "removeObjectForKey") || !m_pElements) return;
    Node* found = nullptr;
    HASH_FIND(hh, m_pElements, &key, sizeof(int), found);
    if (found) removeNode(found);
}

void CCDictionary::removeObjectsForKeys(CCArray* keys) {
    if (!keys) return;
    for (unsigned int i = 0; i < keys->count(); ++i) {
        if (auto* key = dynamic_cast<CCString*>(keys->objectAtIndex(i))) {
            removeObjectForKey(key->getString());
        }
    }
}

// Rereads the head on each pass, because a released object's destructor may change the table;
// uthash sets the head to null when the last node goes.
void CCDictionary::removeAllObjects() {
    while (m_pElements) removeNode(m_pElements);
}

unsigned int CCDictionary::count() const { return HASH_COUNT(m_pElements); }

CCObject* CCDictionary::copyWithZone(CCZone* zone) {
    CCDictionary* copied = (zone && zone->m_pCopyObject)
                               ? static_cast<CCDictionary*>(zone->m_pCopyObject)
                               : new CCDictionary();
    copied->m_eDictType = m_eDictType;
    for (CCDictElement* element : *this) {
        CCObject* object = element->getObject();
        CCObject* objectCopy = object->copy();
        CCObject* stored = objectCopy ? objectCopy : object;
        if (m_eDictType == KeyKind::Text) {
            copied->setObject(stored, element->m_sKey);
        } else {
            copied->setObject(stored, element->m_iKey);
        }
        // copy() gives count 1 and setObject raises it to 2, so this leaves the one reference the
        // new dictionary owns. A shared object was only retained, so it is not released.
        if (objectCopy) objectCopy->release();
    }
    return copied;
}

CCDictElement* CCDictionary::firstElement() const { return m_pElements; }

CCDictElement* CCDictionary::nextElement(CCDictElement* element) {
    // uthash links elements by void pointers to the whole Node, hence the cast to Node before the
    // conversion to the base; null at the end stays null.
    return static_cast<Node*>(static_cast<Node*>(element)->hh.next);
}

}  // namespace engine
