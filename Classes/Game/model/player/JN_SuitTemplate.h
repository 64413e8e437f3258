#pragma once

#include <cstdint>
#include <string>

#include "cocoa/CCObject.h"

class JN_SuitActivateData;
class QD_XmlNode;

namespace engine {
class CCArray;
}

// One equipment suit ("set" of "xml/item/suit.xml"): up to six part
// templates and its steps, each granting attributes once enough parts are
// worn. Steps are cumulative: every step whose need is reached is active.
class JN_SuitTemplate : public engine::CCObject {
public:
    static constexpr int kMaxParts = 6;

    /// Autoreleased; null for a null node.
    static JN_SuitTemplate* create(QD_XmlNode* node);
    ~JN_SuitTemplate() override;
    /// Reads "id", "name", "group" (comma-separated ids, the first six kept)
    /// and every "activate" child; false for a null node.
    virtual bool init(QD_XmlNode* node);
    virtual int getId() const { return m_id; }
    virtual uint16_t getGroupCount() const { return m_groupCount; }

    const std::string& getSuitName() const { return m_name; }
    /// The six part ids; only the first getGroupCount() are meaningful.
    const uint16_t* getParts() const { return m_parts; }
    /// Appends every step (JN_SuitActivateData) needing at most `wornParts`,
    /// in file order. Whether `out` holds anything afterwards (also for an
    /// array that was not empty); false for a null out or a suit without steps.
    bool getActivateOptionsByPartCount(engine::CCArray* out, int wornParts) const;
    /// Every step in file order.
    engine::CCArray* getActivations() const { return m_activations; }
    /// Star of the first part's template; 0 without it.
    int getSuitStar() const;

private:
    int m_id = 0;
    std::string m_name;
    uint16_t m_groupCount = 0;
    uint16_t m_parts[kMaxParts] = {};
    engine::CCArray* m_activations = nullptr;  // retained
};
