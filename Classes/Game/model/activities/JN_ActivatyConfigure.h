#pragma once

#include <string>

namespace engine {
class CCArray;
}
class JN_ActivatyItem;
class QD_XmlNode;

// The table "xml/activatys.xml": the sprite sheet of the activity buttons
// ("resource" of the first "activatys" element) and one row per "activaty"
// element, in file order. Read on first use and kept while the login's
// activity interfaces live.
class JN_ActivatyConfigure {
public:
    static constexpr const char* kFile = "xml/activatys.xml";

    /// The table; the first call reads it and logs
    /// "[Error]:ActivatyConfigure init failed" when it cannot.
    static JN_ActivatyConfigure* getInstance();
    /// Drops the table; the next getInstance() reads it again.
    static void destroyInstance();
    virtual ~JN_ActivatyConfigure();

    /// Reads the file; false when it is missing.
    virtual bool init();
    /// Appends one row per "activaty" child; false for a null node.
    bool addActivaty(QD_XmlNode* node);
    /// The first row of that type, or null.
    JN_ActivatyItem* queryActivatyItemByType(unsigned short type) const;
    /// Adds the sheet's frames to the sprite-frame cache (nothing without one).
    void loadResource2SpriteCache();

    const std::string& getResource() const { return m_resource; }
    engine::CCArray* getItems() const { return m_pItems; }

private:
    JN_ActivatyConfigure();

    std::string m_resource;
    engine::CCArray* m_pItems;  // owned
};
