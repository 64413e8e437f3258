/*
 * Loads the feature table from XML once and answers lookups by function type. The first
 * getInstance call builds the object and runs init, which fills one array of feature rows through
 * addPage and another of restriction rows. The queries then scan these arrays from the front, so
 * among rows of equal type the earliest wins. The role's level is read at query time, so answers
 * follow the role without a reload.
 */
#include "model/main/JN_FunctionConfigure.h"

#include "Common/GameLib/UnityXml/QD_XmlFile.h"
#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"
#include "model/main/JN_ActivatyRestrict.h"
#include "model/main/JN_FunctionItem.h"
#include "platform/CCCommon.h"
#include "model/player/QD_RoleData.h"

namespace {

JN_FunctionConfigure* g_functionConfigure = nullptr;

// Returns the first row whose getter, passed as a member pointer, yields the wanted type. The cast
// is unchecked, so the array must hold only T objects. A null array gives null.
template <typename T>
T* findByType(engine::CCArray* rows, unsigned short type, unsigned short (T::*typeOf)() const)
{
    for (unsigned int i = 0; rows && i < rows->count(); ++i) {
        auto* row = static_cast<T*>(rows->objectAtIndex(i));
        if ((row->*typeOf)() == type) return row;
    }
    return nullptr;
}

}  // namespace

JN_FunctionConfigure* JN_FunctionConfigure::getInstance()
{
    if (!g_functionConfigure) {
        g_functionConfigure = new JN_FunctionConfigure();
        // The pointer is already set, so a failed read is not retried on later calls; only
        // destroyInstance makes the next use read the file again.
        if (!g_functionConfigure->init()) engine::CCLog("[Error]:FunctionConfigure init failed");
    }
    return g_functionConfigure;
}

void JN_FunctionConfigure::destroyInstance()
{
    delete g_functionConfigure;
    g_functionConfigure = nullptr;
}

JN_FunctionConfigure::JN_FunctionConfigure()
{
    // Created with new rather than the autoreleasing create, so this object owns one reference to
    // each array and gives it back in the destructor.
    m_pItems = new engine::CCArray();
    m_pItems->init();
    m_pRestricts = new engine::CCArray();
    m_pRestricts->init();
}

JN_FunctionConfigure::~JN_FunctionConfigure()
{
    m_pItems->release();
    m_pRestricts->release();
}

bool JN_FunctionConfigure::init()
{
    QD_XmlFile* file = QD_XmlFile::create("xml/functions.xml");
    if (!file) return false;
    engine::CCArray* work = engine::CCArray::create();
    if (file->queryNodesByName("functions", work) && work->count() > 0)
        m_resource = static_cast<QD_XmlNode*>(work->objectAtIndex(0))->queryAttributeByName("resource")->getCString();
    // The root first (its direct rows), then each page, all in one list.
    if (file->queryNodesByName("functions|page", work)) {
        // Clearing first keeps a repeated init from storing the rows twice.
        m_pItems->removeAllObjects();
        for (unsigned int i = 0; i < work->count(); ++i) addPage(static_cast<QD_XmlNode*>(work->objectAtIndex(i)));
    }
    // Emptied so that neither the root nor the pages are taken for restriction rows below.
    work->removeAllObjects();
    if (file->queryNodesByName("functions|restricts|restrict", work)) {
        m_pRestricts->removeAllObjects();
        for (unsigned int i = 0; i < work->count(); ++i)
            if (JN_ActivatyRestrict* row = JN_ActivatyRestrict::create(static_cast<QD_XmlNode*>(work->objectAtIndex(i))))
                m_pRestricts->addObject(row);
    }
    return true;
}

bool JN_FunctionConfigure::addPage(QD_XmlNode* page)
{
    if (!page) return false;
    engine::CCArray* children = page->getChilden();
    for (unsigned int i = 0; children && i < children->count(); ++i) {
        auto* node = static_cast<QD_XmlNode*>(children->objectAtIndex(i));
        // Only direct children count. When the root itself is passed in, this test also skips its
        // page and restricts elements.
        if (std::string(node->getName()->getCString()) != "function") continue;
        if (JN_FunctionItem* item = JN_FunctionItem::create(node)) m_pItems->addObject(item);
    }
    return true;
}

JN_FunctionItem* JN_FunctionConfigure::queryFunctionItemByType(unsigned short type) const
{
    return findByType<JN_FunctionItem>(m_pItems, type, &JN_FunctionItem::getFunctionType);
}

JN_ActivatyRestrict* JN_FunctionConfigure::queryActivatRestrictItemByType(unsigned short type) const
{
    return findByType<JN_ActivatyRestrict>(m_pRestricts, type, &JN_ActivatyRestrict::getType);
}

// Despite the name, true means the feature is open. A restriction row overrides the item's own
// level: with need level 20 and a restriction at level 30, a role at level 25 gets false.
bool JN_FunctionConfigure::getIsRoleOutOfRestrict(unsigned short type) const
{
    if (const JN_ActivatyRestrict* restrict = queryActivatRestrictItemByType(type)) return restrict->isActivated();
    if (const JN_FunctionItem* item = queryFunctionItemByType(type))
        return QD_RoleData::getInstance()->getLevel() >= item->getNeedLevel();
    return false;
}

int JN_FunctionConfigure::getFunctionLimitLevel(int type) const
{
    // Only the feature row is consulted, so a stricter restriction of the same type does not show
    // in the result.
    const JN_FunctionItem* item = queryFunctionItemByType(static_cast<unsigned short>(type));
    return item ? item->getNeedLevel() : 0;
}

unsigned int JN_FunctionConfigure::itemCount() const { return m_pItems->count(); }
