/*
 * Loads a colour table from XML on first use and picks a row of it by spirit value. The table is
 * created once and then kept, even when loading failed, so the file is not tried again until
 * destroyInstance has run.
 */
#include "model/battle/JN_BattleConfigData.h"

#include <algorithm>
#include <cstdlib>

#include "Common/GameLib/UnityXml/QD_XmlFile.h"
#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"
#include "platform/CCCommon.h"

namespace {

JN_BattleConfigData* g_battleConfigData = nullptr;

uint8_t battleChannel(QD_XmlNode* row, const char* name)
{
    // Clamped before narrowing, so "300" becomes 255 and "-5" becomes 0 instead of wrapping. Text
    // without a number gives 0.
    const long value = std::strtol(row->queryAttributeByName(name)->getCString(), nullptr, 10);
    return static_cast<uint8_t>(std::clamp(value, 0L, 255L));
}

}  // namespace

JN_BattleConfigData* JN_BattleConfigData::getInstance()
{
    if (!g_battleConfigData) {
        g_battleConfigData = new JN_BattleConfigData();
        g_battleConfigData->load();
    }
    return g_battleConfigData;
}

void JN_BattleConfigData::destroyInstance()
{
    delete g_battleConfigData;
    g_battleConfigData = nullptr;
}

void JN_BattleConfigData::load()
{
    QD_XmlFile* file = QD_XmlFile::create("xml/description/sp_color.xml");
    engine::CCArray* rows = engine::CCArray::create();
    if (!file || !file->queryNodesByName("SpColor|color", rows)) {
        engine::CCLog("[Error]:spirit colours cannot be read; SP bars keep their tint");
        return;
    }
    for (unsigned int i = 0; i < rows->count(); ++i) {
        auto* row = static_cast<QD_XmlNode*>(rows->objectAtIndex(i));
        m_colors.push_back(
            engine::ccColor3B{battleChannel(row, "r"), battleChannel(row, "g"), battleChannel(row, "b")});
    }
}

bool JN_BattleConfigData::getColorBySpiritValue(engine::ccColor3B* out, int sp) const
{
    // Each row ends on its multiple of 100: 0 to 100 use row 0, 101 to 200 use row 1. For 200 the
    // division gives 2, and the step back makes it 1.
    int row = sp / 100;
    if (sp != 0 && sp % 100 == 0) --row;
    // A negative row turns into a huge unsigned number, so the single size comparison rejects both
    // ends.
    if (!out || m_colors.empty() || static_cast<unsigned>(row) >= m_colors.size()) return false;
    *out = m_colors[static_cast<std::size_t>(row)];
    return true;
}
