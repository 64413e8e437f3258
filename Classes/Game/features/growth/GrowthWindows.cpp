/*
 * Closes growth windows with or without a refresh of their opener, and plays configured sounds
 * after checking their paths.
 */
#include "features/growth/GrowthWindows.h"

#include <string>

#include "ui/frame/QD_LayerWindow.h"
#include "model/base/QD_Audio.h"
#include "platform/CCCommon.h"
#include "Common/QD_GameInfo.h"

namespace generalgrowth {
namespace {

/// A name from data that stays below the game's folders: not absolute, and
/// no ".." part (between '/' or '\\' separators).
bool staysInside(const std::string& name)
{
    if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
    // The name is checked part by part. "sound/../a" fails at its second part, which is exactly
    // two dots, while "sound/a..b" passes because the dots are inside a longer part.
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = name.find_first_of("/\\", start);
        const std::size_t length = (end == std::string::npos ? name.size() : end) - start;
        if (length == 2 && name.compare(start, 2, "..") == 0) return false;
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}

}  // namespace

void closeToOpener(QD_LayerWindow* window)
{
    if (!window) return;
    bool insideEquipment = false;
    // The topmost ancestor, the one without a parent, is not tested.
    for (engine::CCNode* node = window->getParent(); node && node->getParent(); node = node->getParent())
        insideEquipment = insideEquipment || dynamic_cast<KeepsOwnState*>(node) != nullptr;
    // A window may be logically opened over a page without being its child in the node tree, so
    // the chain of logic parents is searched as well.
    for (QD_LayerWindow* below = window->getLogicParent(); below && !insideEquipment; below = below->getLogicParent())
        insideEquipment = dynamic_cast<KeepsOwnState*>(below) != nullptr;
    window->popLayer(!insideEquipment);
}

void playSoundEntry(int entry)
{
    const std::string sound = QD_GameInfo::GetConfigValue("background_music.xml", entry, "filepath");
    // An entry without a path is silent and leaves no log line.
    if (sound.empty()) return;
    if (!staysInside(sound)) {
        engine::CCLog("growth: sound %d names %s, outside the game's folders; not played", entry, sound.c_str());
        return;
    }
    QD_Audio::getInstance()->playEffect(sound.c_str(), false);
}

}  // namespace generalgrowth
