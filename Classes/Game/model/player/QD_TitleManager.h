#pragma once

#include <cstdint>
#include <map>

#include "cocoa/CCObject.h"

class QD_TitleTemplete;

// The title table of "xml/title.xml", by title id. Made by the first
// getInstance and kept for the process (destroyInstance exists for tests and
// shutdown). A later row with an id already present is not taken. Main thread
// only.
class QD_TitleManager : public engine::CCObject {
public:
    static QD_TitleManager* getInstance();
    static void destroyInstance();
    ~QD_TitleManager() override;

    /// The title of that id (owned by the table), or null.
    QD_TitleTemplete* getTitleByID(uint8_t id) const;
    /// Number of titles read.
    std::size_t count() const { return m_titles.size(); }

private:
    QD_TitleManager();

    /// Retained templates by id.
    std::map<uint8_t, QD_TitleTemplete*> m_titles;
};
