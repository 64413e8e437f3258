#pragma once

// Writes the share texts file "xml/role_weibo.xml" into a test's downloaded
// folder (read before the sample one): one "weibo" row per pair of texts
// (Sina, Tencent) in the platform-0 section.

#include <string>
#include <utility>
#include <vector>

#include "support/TempDirs.h"

namespace sharetest {

inline void writeShareTexts(const testsupport::TempDir& writable,
                            const std::vector<std::pair<std::string, std::string>>& rows)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n<weibos platform=\"0\">\n";
    for (const auto& row : rows) xml += "<weibo sina=\"" + row.first + "\" tc=\"" + row.second + "\"/>\n";
    xml += "</weibos>\n</root>\n";
    writable.write("Res/xml/role_weibo.xml", xml);
}

}  // namespace sharetest
