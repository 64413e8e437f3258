/*
 * Splits the project text at its colons, keeping empty pieces, so a value's position alone decides
 * which id it becomes.
 */
#include "PelkProject.h"

#include <vector>

PelkProject PelkProject::fromProjectFileText(const std::string& text, int* fieldCount)
{
    std::string line = text;
    if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0) {
        line.resize(line.size() - 2);
    } else if (!line.empty() && line.back() == '\n') {
        line.pop_back();
    }
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t colon = line.find(':', start);
        fields.push_back(line.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    // Splitting an empty line still yields one empty field, so the original text decides the 0;
    // "a::c" counts 3 with an empty product id.
    if (fieldCount) *fieldCount = text.empty() ? 0 : static_cast<int>(fields.size());
    PelkProject project;
    if (!fields.empty()) project.projectId = fields[0];
    if (fields.size() > 1) project.productId = fields[1];
    if (fields.size() > 2) project.serverId = fields[2];
    return project;
}
