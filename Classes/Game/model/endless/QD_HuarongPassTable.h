#pragma once

#include <vector>

// The stage counts that pay a pass reward, from "xml/huarong_pass_reward.xml":
// the "levelreward" attribute of each "pass" element whose first attribute it
// is, in file order. Other elements and "pass" rows led by another attribute
// are skipped.
class QD_HuarongPassTable {
public:
    /// Reads the table. False when the file is missing or not a document.
    bool load();
    /// The first stage count greater than `stage`, or -1 when none is.
    int nextAfter(int stage) const;
    const std::vector<int>& levels() const { return m_levels; }

private:
    std::vector<int> m_levels;
};
