#pragma once

#include <string>
#include <string_view>

#include "cocoa/CCObject.h"

namespace engine {

class CCArray;
class CCString;

/// One entry of a CCDictionary: a text or an integer key and the object,
/// which the dictionary retains. Owned by the dictionary; valid until the
/// entry is removed or replaced.
class CCDictElement {
public:
    CCDictElement(const CCDictElement&) = delete;
    CCDictElement& operator=(const CCDictElement&) = delete;

    /// The whole text key; empty for integer keys.
    const char* getStrKey() const { return m_sKey.c_str(); }
    /// The integer key; 0 for text keys.
    int getIntKey() const { return m_iKey; }
    /// Never null.
    CCObject* getObject() const { return m_pObject; }

protected:
    CCDictElement() = default;
    ~CCDictElement() = default;

    std::string m_sKey;
    int m_iKey = 0;
    CCObject* m_pObject = nullptr;

    friend class CCDictionary;
};

/// Objects keyed by text or by integer, iterated in order of insertion. A
/// dictionary takes the key kind of its first setObject and keeps it for
/// life; an operation with the other kind logs and does nothing (lookups
/// answer null). Objects are never null.
class CCDictionary : public CCObject {
public:
    enum class KeyKind { Unset = 0, Text = 1, Integer = 2 };

    /// Empty, key kind unset. Prefer create(): a bare dictionary is owned by its maker.
    CCDictionary() = default;
    /// Removes every entry, releasing the objects.
    ~CCDictionary() override;

    /// Empty autoreleased dictionary.
    static CCDictionary* create();
    /// The property list that path resolves to, as a dictionary of text keys
    /// (count 1, owned by the caller); an empty dictionary when the file
    /// cannot be read. Never null.
    static CCDictionary* createWithContentsOfFileThreadSafe(const char* path);
    /// The same, autoreleased.
    static CCDictionary* createWithContentsOfFile(const char* path);

    /// Stores the object (retained) under the key. An existing key with the
    /// same object changes nothing; with another object, the old one is
    /// released and the key moves to the end of the iteration order.
    void setObject(CCObject* object, const std::string& key);
    void setObject(CCObject* object, int key);

    /// Null when absent, or when the key is of the other kind. Text lookups
    /// take a view so that callers holding a C string allocate nothing.
    CCObject* objectForKey(std::string_view key) const;
    CCObject* objectForKey(int key) const;
    /// The object when it is a CCString, else a new autoreleased empty
    /// CCString; never null.
    const CCString* valueForKey(std::string_view key) const;

    /// Takes the entry out and releases its object; nothing when absent.
    void removeObjectForKey(std::string_view key);
    void removeObjectForKey(int key);
    /// removeObjectForKey for the text of each CCString in keys, in order.
    void removeObjectsForKeys(CCArray* keys);
    /// Takes every entry out in iteration order, releasing each object. The
    /// key kind stays.
    void removeAllObjects();

    unsigned int count() const;
    KeyKind keyKind() const { return m_eDictType; }

    /// New dictionary (count 1, owned by the caller) of the same key kind with
    /// each object's copy() under the same key, in iteration order. An object
    /// that cannot be copied is shared instead.
    CCObject* copyWithZone(CCZone* zone) override;

    /// Walks the entries in order of insertion. The entry in hand may be
    /// removed while walking; other changes invalidate the walk.
    class Iterator {
    public:
        explicit Iterator(CCDictElement* element)
            : m_pElement(element), m_pNext(element ? nextElement(element) : nullptr) {}
        CCDictElement* operator*() const { return m_pElement; }
        Iterator& operator++() {
            m_pElement = m_pNext;
            m_pNext = m_pElement ? nextElement(m_pElement) : nullptr;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return m_pElement != other.m_pElement; }
        bool operator==(const Iterator& other) const { return m_pElement == other.m_pElement; }

    private:
        CCDictElement* m_pElement;
        CCDictElement* m_pNext;
    };
    Iterator begin() const { return Iterator(firstElement()); }
    Iterator end() const { return Iterator(nullptr); }

private:
    struct Node;

    CCDictElement* firstElement() const;
    static CCDictElement* nextElement(CCDictElement* element);
    /// True when the kind fits (fixing it when unset and `fix`); logs otherwise.
    bool acceptKind(KeyKind kind, bool fix, const char* operation) const;
    void removeNode(Node* node);

    /// uthash table head; null while empty.
    Node* m_pElements = nullptr;
    mutable KeyKind m_eDictType = KeyKind::Unset;
};

}  // namespace engine
