#pragma once

#include <string>

#include "model/player/JN_ClientData.h"

namespace engine {
class CCArray;
}
class JN_ChapterData;

// One illustrated page of chapters ("Page" element) with its pictures, the
// sprite-frame sheet that holds them and its chapters in file order.
class JN_ChapterPage : public JN_ClientData {
public:
    JN_ChapterPage();
    ~JN_ChapterPage() override;

    /// Reads the attributes by name, loads the page's sheet, then replaces
    /// the chapters with the "chapter" children. False for a null node.
    bool init(QD_XmlNode* node) override;
    virtual int getPageId() const { return m_nPageId; }
    virtual std::string getName() const { return m_strName; }
    virtual std::string getDescription() const { return m_strDescription; }
    /// Sprite-frame name of the page's picture (also the chapter window's background).
    virtual std::string getBackground() const { return m_strBackground; }
    /// Sprite-frame name of the battle background of the page's dungeons.
    virtual std::string getBattleBg() const { return m_strBattleBg; }
    /// The sprite-frame sheet (property list) holding the page's frames.
    virtual std::string getResource() const { return m_strResource; }

    /// Whether a chapter of the page has that id.
    bool hasChapter(int chapterId) const;
    /// 1 with the first chapter of that id written to *out, else 0.
    int queryChapterById(int chapterId, JN_ChapterData** out) const;
    /// Adds the sheet's frames to the shared sprite-frame cache. Nothing for
    /// an empty name, and nothing (one log line) for a name that is absolute
    /// or has a ".." component: the name comes from data.
    void loadResource2SpriteCache();
    /// Removes the sheet's frames from the shared cache (same name rule).
    void removeResourceFromSpriteCache();
    /// The chapters (JN_ChapterData) in file order; owned, never null.
    engine::CCArray* getChapterArray() const { return m_pChapters; }

    /// Whether a sheet name may be loaded: not empty, not absolute, no ".."
    /// component.
    static bool isLoadableResource(const std::string& name);

private:
    int m_nPageId = 0;
    std::string m_strName;
    std::string m_strDescription;
    std::string m_strBackground;
    std::string m_strBattleBg;
    std::string m_strResource;
    engine::CCArray* m_pChapters = nullptr;  // retained
};
