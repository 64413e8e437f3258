#pragma once

#include <cstdint>
#include <map>

#include "cocoa/CCObject.h"

class JN_ComposeTemplate;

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

private:
    JN_ComposeMgr() = default;

    /// One reference per formula; a later formula of an id replaces the earlier.
    std::map<uint16_t, JN_ComposeTemplate*> m_templates;
    /// Key: star + 1000 x kind, cut to 16 bits.
    std::map<uint16_t, int64_t> m_randomCosts;
};
