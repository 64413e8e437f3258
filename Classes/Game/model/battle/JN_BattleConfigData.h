#pragma once

#include <cstdint>
#include <vector>

#include "ccTypes.h"

// The spirit colours of the fighters' SP bars: one row per 100 SP, read from
// "xml/description/sp_color.xml" ("SpColor|color" with "r", "g", "b").
// Main thread only.
class JN_BattleConfigData {
public:
    /// The table, read on first use (empty when the file cannot be read).
    static JN_BattleConfigData* getInstance();
    static void destroyInstance();

    /// The colour for `sp` into `out`: row sp / 100, one less for a non-zero
    /// multiple of 100. False (nothing written) for an empty table or a row
    /// outside it, negative SP included.
    bool getColorBySpiritValue(engine::ccColor3B* out, int sp) const;
    std::size_t getRowCount() const { return m_colors.size(); }

private:
    JN_BattleConfigData() = default;
    void load();

    std::vector<engine::ccColor3B> m_colors;
};
