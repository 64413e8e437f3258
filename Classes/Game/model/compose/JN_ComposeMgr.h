#pragma once

#include <cstdint>
#include <map>

#include "cocoa/CCObject.h"

namespace engine {
class CCArray;
}
class JN_ComposeTemplate;
struct SerBuffer;

// The composition formulas ("xml/item/combine.xml") and the coin costs of
// random composition ("xml/item/RandomCombine.xml"), read when the singleton
// is made. Main thread only.
class JN_ComposeMgr : public engine::CCObject {
public:
    /// The manager, made and loaded on first use; empty after a failed load
    /// (logged "[Error]:failed to init compose manager!").
    static JN_ComposeMgr* getInstance();
    static void destroyInstance();
    ~JN_ComposeMgr() override;

    /// Reads both files; false when either is missing or the formula file has
    /// no "Composes|compose" element.
    bool init();
    /// The formula (owned by the manager), or null.
    JN_ComposeTemplate* getComposeTemplateByID(uint16_t id) const;
    /// Coins of a random composition of five materials of that star and kind
    /// (1 generals, 2 equipment); 0 when the file gave none.
    int64_t getRandomCombine(int star, int kind) const;

    /// Request 13201 {u8 mode (1 formula, 2 random), u16 compose id, u8 kind,
    /// u16 count, count x u64 material uids in slot order}; reply 13202.
    static void cs_combine_do(uint8_t mode, uint16_t composeId, uint8_t kind, const uint64_t* uids,
                              uint16_t count);
    /// The toast of a 13202 result code, or null for a code above 10.
    static const char* resultText(unsigned int code);
    /// Reads the u8 code of 13202; false when the body is empty.
    static bool readResultCode(SerBuffer* body, uint8_t& code);
    /// Appends the products of 13203 (kind 1: {u16 type id, u8 level, u8
    /// rank}) or 13204 (kind 2: {u16 template id, u16 unused, u8 level, u8
    /// rank}) to `out` as JN_RewardDataDetail records of type 2 (general) or 1
    /// (item). A product cut short is dropped and reading stops there.
    static void readProducts(SerBuffer* body, int kind, engine::CCArray* out);

private:
    JN_ComposeMgr() = default;

    /// One reference per formula; a later formula of an id replaces the earlier.
    std::map<uint16_t, JN_ComposeTemplate*> m_templates;
    /// Key: star + 1000 x kind, cut to 16 bits.
    std::map<uint16_t, int64_t> m_randomCosts;
};
