#pragma once

// Maps sound-file paths to sound ids of one sound engine, loading a file the
// first time it is asked for and recycling the ids of files unloaded since.

#include <string>
#include <unordered_map>
#include <vector>

namespace audio {

class CDSoundEngine;

class CDBufferManager {
public:
    /// The engine is not owned and must outlive the manager.
    explicit CDBufferManager(CDSoundEngine* soundEngine);

    /// The sound id of the path. Unknown paths, when create is true, are loaded
    /// under the most recently freed id (or the next new one); a failed load
    /// hands the id back for reuse, so the next request tries the file again.
    /// -1 when the path has no buffer.
    int bufferForFile(const std::string& filePath, bool create);
    /// Unloads the path's buffer and frees its id; unknown paths are ignored.
    void releaseBufferForFile(const std::string& filePath);

private:
    CDSoundEngine* soundEngine_ = nullptr;  ///< not owned
    std::unordered_map<std::string, int> loadedBuffers_;
    std::vector<int> freedBuffers_;
    int nextBufferId_ = 0;
};

}  // namespace audio
