/*
 * Keeps shares in one list in order of arrival, which records exposes by reference and clear
 * empties.
 */
#include "publisher/ShareLog.h"

#include <cstdio>

#include "OCandCppHelper.h"

namespace sharelog {
namespace {
std::vector<ShareRecord>& all()
{
    static std::vector<ShareRecord> shares;
    return shares;
}
}  // namespace

void record(ShareRecord share)
{
    if (OCandCppHelper::isWindowed())
        std::printf("client: share to %s (scene %d): %s [%s]\n", share.service.c_str(), share.scene,
                    share.text.c_str(), share.attachment.c_str());
    // Follows the print, because the move may leave the strings empty.
    all().push_back(std::move(share));
}

const std::vector<ShareRecord>& records() { return all(); }

void clear() { all().clear(); }
}  // namespace sharelog
