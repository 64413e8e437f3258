// Feeds arbitrary bytes to the property-list reader (and through it the SAX
// adapter). What it reads must write back as a property list that reads and
// writes to the same text again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "platform/CCPropertyList.h"
#include "FuzzSupport.h"

using engine::CCArray;
using engine::CCDictionary;
using engine::CCObject;
using engine::CCPropertyList;

namespace {

/// Writes the tree, reads the text back and checks that writing it again
/// gives the same text.
void checkRoundTrip(CCObject* root, bool isDict) {
    std::string first;
    if (!CCPropertyList::serialize(root, first)) std::abort();
    CCObject* again = isDict ? static_cast<CCObject*>(CCPropertyList::createDictionaryWithData(
                                   first.data(), first.size(), "round trip"))
                             : static_cast<CCObject*>(CCPropertyList::createArrayWithData(
                                   first.data(), first.size(), "round trip"));
    std::string second;
    if (!CCPropertyList::serialize(again, second) || second != first) std::abort();
    again->release();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceEngineLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);

    CCDictionary* dict = CCPropertyList::createDictionaryWithData(text, size, "fuzz");
    checkRoundTrip(dict, true);
    dict->release();

    CCArray* array = CCPropertyList::createArrayWithData(text, size, "fuzz");
    checkRoundTrip(array, false);
    array->release();
    return 0;
}
