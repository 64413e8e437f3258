/*
 * Loads the task table on the first getInstance() call and finds rows by id. The array holds the
 * reference that keeps each row alive, while the map beside it stores bare pointers to the same
 * rows. Row pointers handed out earlier therefore last only until destoryInstance(), unless the
 * caller retains them.
 */
#include "model/tasks/JN_TaskConfigure.h"

#include "Common/GameLib/UnityXml/QD_XmlFile.h"
#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "cocoa/CCArray.h"
#include "platform/CCCommon.h"
#include "model/tasks/JN_TaskData.h"

namespace {

JN_TaskConfigure* g_taskConfigure = nullptr;
constexpr const char* kTaskFile = "xml/task.xml";

}  // namespace

JN_TaskConfigure* JN_TaskConfigure::getInstance()
{
    if (!g_taskConfigure) {
        g_taskConfigure = new JN_TaskConfigure();
        // A failed load still keeps the instance, so later calls return the empty table without
        // trying the file again until destoryInstance().
        if (!g_taskConfigure->init(kTaskFile)) engine::CCLog("[Error]:load %s failed", kTaskFile);
    }
    return g_taskConfigure;
}

void JN_TaskConfigure::destoryInstance()
{
    delete g_taskConfigure;
    g_taskConfigure = nullptr;
}

JN_TaskConfigure::JN_TaskConfigure()
{
    m_pTasks = new engine::CCArray();
    m_pTasks->init();
}

JN_TaskConfigure::~JN_TaskConfigure() { m_pTasks->release(); }

bool JN_TaskConfigure::init(const char* path)
{
    QD_XmlFile* file = QD_XmlFile::create(path);
    if (!file) return false;
    engine::CCArray* rows = engine::CCArray::create();
    if (!file->queryNodesByName("task|task", rows)) return true;
    // Array and map are emptied together, because the map's pointers would dangle once the array
    // lets its rows go.
    m_pTasks->removeAllObjects();
    m_byId.clear();
    for (unsigned int i = 0; i < rows->count(); ++i)
        if (JN_TaskData* task = JN_TaskData::create(static_cast<QD_XmlNode*>(rows->objectAtIndex(i)))) {
            m_pTasks->addObject(task);
            m_byId.emplace(task->getTypeId(), task);  // the first row of an id serves
        }
    return true;
}

JN_TaskData* JN_TaskConfigure::getTaskDataById(unsigned int id) const
{
    auto found = m_byId.find(id);
    return found == m_byId.end() ? nullptr : found->second;
}
