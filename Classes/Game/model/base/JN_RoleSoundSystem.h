#pragma once

#include <map>
#include <string>
#include <vector>

#include "cocoa/CCObject.h"

namespace engine {
class CCNode;
}

// Short voice lines played when certain windows open, one at a time, from
// "xml/role_sound.xml" (path "sounds|sound", attributes "type" and
// "filepath"; the first row of a type counts; a missing or malformed file
// leaves the table empty).
//
// Windows map to voice types by class, in a fixed order of rows. The windows
// sit in higher layers: installGameSeams() registers the class of every row
// (registerVoiceClass); until then a row matches nothing. A node of a registered class or of a subclass maps to
// the row's type. Main thread only.
class JN_RoleSoundSystem : public engine::CCObject {
public:
    /// Whether a node is of a window class (or a subclass of it).
    using ClassTest = bool (*)(engine::CCNode* node);

    /// The service, with its table loaded, made on first call.
    static JN_RoleSoundSystem* getInstance();
    /// Drops the service; the next getInstance() reads the table again.
    static void destroyInstance();

    /// Stops the current voice and starts the voice of `type` (none for an
    /// empty path); false, changing nothing, when the table has no such type.
    bool playRoleSound(int type);
    /// The voice type of the node's window class (the first matching row);
    /// false for null or no match.
    bool queryKeyByNode(engine::CCNode* node, int& type) const;
    /// playRoleSound of the node's type; false when it has none.
    bool playRoleSoundByNode(engine::CCNode* node);

    /// The voices by type.
    const std::map<int, std::string>& getVoices() const { return m_voices; }
    /// Effect id of the voice last started (QD_Audio::kNoEffect at first).
    unsigned int getCurrentVoice() const { return m_currentVoice; }

    /// Makes the row of `className` match nodes passing `test`; false for a
    /// class name without a row. A null test clears the row.
    static bool registerVoiceClass(const char* className, ClassTest test);
    /// The classes of the rows no window class is registered for (none
    /// after installGameSeams()).
    static std::vector<std::string> unregisteredClasses();
    /// The row for window class T (nodes of T and its subclasses).
    template <typename T>
    static bool registerVoiceClass(const char* className)
    {
        return registerVoiceClass(className, [](engine::CCNode* node) { return dynamic_cast<T*>(node) != nullptr; });
    }

    static JN_RoleSoundSystem* m_pThisInstance;

private:
    JN_RoleSoundSystem();
    /// Loads the table.
    bool init();

    std::map<int, std::string> m_voices;
    unsigned int m_currentVoice;
};
