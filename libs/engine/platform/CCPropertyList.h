#pragma once

// XML property lists: reading into trees of CCDictionary (text keys), CCArray
// and CCString, and writing such trees back. Integers, reals and booleans are
// read as their text ("5", "0.5", "1" / "0"); dates, data and unknown elements
// are left out together with their key. The reader keeps no shared state and
// never touches an autorelease pool, so worker threads may use it.

#include <string>

namespace engine {

class CCArray;
class CCDictionary;
class CCObject;

class CCPropertyList {
public:
    /// A new dictionary (count 1, owned by the caller) read from length bytes
    /// of XML. Never null: empty when the bytes are not a well-formed property
    /// list or the root is not a dictionary; both cases are logged with
    /// sourceName (may be null).
    static CCDictionary* createDictionaryWithData(const char* data, unsigned long length,
                                                  const char* sourceName);
    /// The same for a root array.
    static CCArray* createArrayWithData(const char* data, unsigned long length,
                                        const char* sourceName);

    /// XML text of the tree under root (a CCDictionary or CCArray) with
    /// CCString leaves; objects of other classes are left out. False (logged)
    /// when root is neither container or the tree nests deeper than the
    /// reader accepts.
    static bool serialize(CCObject* root, std::string& xml);
    /// serialize() written to a file, replacing it; false when either fails.
    static bool writeToFile(CCObject* root, const std::string& fullPath);

    /// Deepest nesting of containers the reader and writer accept.
    static constexpr int kMaxDepth = 64;
};

}  // namespace engine
