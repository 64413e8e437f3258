#pragma once

#include <cstdint>
#include <map>
#include <memory>

class QD_Action;

// The action table: action templates by their one-byte id, read from
// "xml/action/action.xml". Of several elements with one id the first serves.
// Templates live as long as the table; fight records point into it, so the
// table is only destroyed when no fight record is alive. Main thread only.
class QD_ActionData {
public:
    /// The table, read from "xml/action/action.xml" on first use (empty when
    /// the file cannot be read; one log line).
    static QD_ActionData* getInstance();
    /// Drops the table; the next getInstance() reads the file again.
    static void destroyInstance();

    /// The template of `id`, or null.
    const QD_Action* getActionByID(unsigned char id) const;
    /// Number of templates.
    std::size_t size() const { return m_actions.size(); }

    /// Replaces the table with the templates of `name` (a resource name or a
    /// path); false (table emptied, one log line) when it cannot be read.
    bool loadFile(const char* name);

    ~QD_ActionData();

private:
    QD_ActionData() = default;

    std::map<uint8_t, std::unique_ptr<QD_Action>> m_actions;
};
