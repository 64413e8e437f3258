#include "DataModel/PelkJsonFileStore.h"

#include <sys/stat.h>
#include <unistd.h>

#include <json/writer.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "Utility/PelkAtomicFile.h"
#include "Utility/PelkFormData.h"
#include "platform/CCCommon.h"

PelkJsonFileStore::PelkJsonFileStore(std::string folder, std::string fileName, bool privateToUser)
    : m_folder(std::move(folder)), m_path(m_folder + fileName), m_private(privateToUser)
{
}

void PelkJsonFileStore::load()
{
    if (m_loaded) return;
    m_loaded = true;
    m_values = Json::Value(Json::objectValue);
    std::ifstream in(m_path, std::ios::binary);
    if (!in) return;  // nothing stored yet
    std::ostringstream text;
    text << in.rdbuf();
    Json::Value root;
    if (pelk::parseJsonObject(text.str(), root)) {
        m_values = root;
        return;
    }
    // Kept for a person to look at; the next write starts a fresh file.
    std::string aside = m_path + ".corrupt";
    for (int n = 1; ::access(aside.c_str(), F_OK) == 0; ++n) aside = m_path + ".corrupt" + std::to_string(n);
    if (std::rename(m_path.c_str(), aside.c_str()) != 0) aside = "(could not be moved)";
    engine::CCLog("sdk store: %s is not readable; starting empty, the old file kept as %s", m_path.c_str(),
                  aside.c_str());
}

Json::Value PelkJsonFileStore::objectForKey(const std::string& key)
{
    load();
    return m_values.isMember(key) ? m_values[key] : Json::Value();
}

void PelkJsonFileStore::setObject(const std::string& key, const Json::Value& value)
{
    load();
    m_values[key] = value;
}

void PelkJsonFileStore::removeObjectForKey(const std::string& key)
{
    load();
    m_values.removeMember(key);
}

bool PelkJsonFileStore::synchronize()
{
    load();
    const mode_t folderMode = m_private ? 0700 : 0755;
    if (::mkdir(m_folder.c_str(), folderMode) != 0 && errno != EEXIST) {
        engine::CCLog("sdk store: cannot make the folder of %s", m_path.c_str());
        return false;
    }
    if (m_private) {
        struct stat info {};
        if (::lstat(m_folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() ||
            ::chmod(m_folder.c_str(), 0700) != 0) {
            engine::CCLog("sdk store: the folder of %s is not this user's own folder", m_path.c_str());
            return false;
        }
    }
    Json::StreamWriterBuilder writer;
    writer["indentation"] = " ";
    const std::string text = Json::writeString(writer, m_values);
    const bool ok = PelkAtomicFile::write(m_path, text, m_private ? 0600 : 0644);
    if (!ok) engine::CCLog("sdk store: %s could not be written", m_path.c_str());
    return ok;
}
