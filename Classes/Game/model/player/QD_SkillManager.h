#pragma once

#include <map>

class QD_SkillData;

// The skill table "xml/skill/skill.xml", read on the first getInstance and
// kept for the rest of the process. Main thread only.
class QD_SkillManager {
public:
    static QD_SkillManager* getInstance();
    /// Frees the table (process exit and tests); the next getInstance reads
    /// the file again.
    static void destroyInstance();

    /// The skill, owned by the table; null when there is none.
    QD_SkillData* getSkillDataByID(int id) const;

    ~QD_SkillManager();
    QD_SkillManager(const QD_SkillManager&) = delete;
    QD_SkillManager& operator=(const QD_SkillManager&) = delete;

private:
    QD_SkillManager() = default;
    void load();

    /// One reference per skill; the first record of an id stays.
    std::map<unsigned int, QD_SkillData*> m_skills;
};
