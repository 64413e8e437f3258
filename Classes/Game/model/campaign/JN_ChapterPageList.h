#pragma once

#include "model/player/JN_ClientData.h"

namespace engine {
class CCArray;
}
class JN_ChapterPage;

// The pages of one difficulty ("Page" children of "ChapterPages"), in file order.
class JN_ChapterPageList : public JN_ClientData {
public:
    JN_ChapterPageList();
    ~JN_ChapterPageList() override;

    /// Replaces the pages with every "Page" child that initialises. False for a null node.
    bool init(QD_XmlNode* node) override;
    /// 1 with the first page of that id written to *out, else 0.
    int queryPageById(int pageId, JN_ChapterPage** out) const;
    /// 1 with the first page holding the chapter written to *out, else 0.
    int queryPageByChapterId(int chapterId, JN_ChapterPage** out) const;
    /// The pages (JN_ChapterPage) in file order; owned, never null.
    engine::CCArray* getPageArray() const { return m_pPages; }

private:
    engine::CCArray* m_pPages = nullptr;  // retained
};
