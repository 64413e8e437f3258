#pragma once

#include <unordered_map>

namespace engine {
class CCArray;
}
class JN_TaskData;

// The task table of "xml/task.xml": one JN_TaskData per row, in file order,
// looked up by the task id the server sends. Read once on first use; the
// loading scene destroys it before every login so the next use reads the
// file again. Main thread only.
class JN_TaskConfigure {
public:
    /// The table, read on first use; an unreadable file logs
    /// "[Error]:load xml/task.xml failed" and leaves it empty.
    static JN_TaskConfigure* getInstance();
    /// Destroys the table; the next getInstance() reads the file again.
    static void destoryInstance();

    virtual ~JN_TaskConfigure();

    /// Reads the rows of `path` ("task|task"); false only when the file
    /// cannot be opened. A file without rows keeps the table as it was.
    bool init(const char* path);
    /// The first row with that id, or null.
    JN_TaskData* getTaskDataById(unsigned int id) const;
    /// JN_TaskData in file order; owned, never null.
    engine::CCArray* getTaskArray() const { return m_pTasks; }

private:
    JN_TaskConfigure();

    engine::CCArray* m_pTasks = nullptr;  // owned
    /// Task id to the first row with it; rows owned by m_pTasks.
    std::unordered_map<unsigned int, JN_TaskData*> m_byId;
};
