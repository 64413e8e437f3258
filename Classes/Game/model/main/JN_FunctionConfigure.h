#pragma once

#include <string>
#include <vector>

namespace engine {
class CCArray;
}
class JN_ActivatyRestrict;
class JN_FunctionItem;
class QD_XmlNode;

// The feature configuration of "xml/functions.xml": per function type the role
// level at which it opens, its name and entrance pictures (JN_FunctionItem),
// and optional level-and-VIP restrictions (JN_ActivatyRestrict). Rows standing
// directly under the root come first, then those of each page in file order.
class JN_FunctionConfigure {
public:
    /// Made and read on first use; a file that cannot be read logs
    /// "[Error]:FunctionConfigure init failed" and the empty configuration stays.
    static JN_FunctionConfigure* getInstance();
    /// Deletes it; the next use reads the file again.
    static void destroyInstance();

    virtual ~JN_FunctionConfigure();
    /// Reads the file; false when it cannot be read.
    virtual bool init();
    /// Adds the page's function rows; false for a null page.
    virtual bool addPage(QD_XmlNode* page);

    /// The first item of that type in file order, or null.
    JN_FunctionItem* queryFunctionItemByType(unsigned short type) const;
    /// The first restriction of that type, or null.
    JN_ActivatyRestrict* queryActivatRestrictItemByType(unsigned short type) const;
    /// With a restriction: whether it is met; else with an item: role level >=
    /// its need level; else false.
    bool getIsRoleOutOfRestrict(unsigned short type) const;
    /// The item's need level, or 0 without an item.
    int getFunctionLimitLevel(int type) const;
    /// Entrance pictures come with each entrance layout's sheet: nothing to do.
    static void loadResource2SpriteCache() {}

    const std::string& getResource() const { return m_resource; }
    unsigned int itemCount() const;

private:
    JN_FunctionConfigure();

    std::string m_resource;
    engine::CCArray* m_pItems = nullptr;      // JN_FunctionItem, file order
    engine::CCArray* m_pRestricts = nullptr;  // JN_ActivatyRestrict, file order
};
