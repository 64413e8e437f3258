// Feeds arbitrary files to the campaign's, the exploration's, the handbook's
// and the tutorial's table readers. The first byte picks the table, the rest
// is written as that file in a resource folder of its own and read through the
// game's own code: a chapter's dungeon file (read by the campaign and by the
// exploration), the two chapter lists, the encounter list, the three handbook
// catalogues and the tutorial's step table. Nothing may crash, hang or leak
// past the input; a table that cannot be read is empty.

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "GameFuzzSupport.h"
#include "model/campaign/QD_ChapterManager.h"
#include "model/campaign/QD_ExplorerManager.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "model/campaign/detail/DungeonFile.h"
#include "model/campaign/QD_DungeonData.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "model/player/QD_DataShowPic.h"

namespace {

std::string g_root;

void require(bool condition)
{
    if (!condition) std::abort();
}

/// Writes the input as the resource file `name` (folders made as needed).
void writeResource(const std::string& name, const uint8_t* data, size_t size)
{
    for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1))
        mkdir((g_root + "/" + name.substr(0, slash)).c_str(), 0755);
    FILE* file = std::fopen((g_root + "/" + name).c_str(), "wb");
    require(file != nullptr);
    std::fwrite(data, 1, size, file);
    std::fclose(file);
}

constexpr uint16_t kChapter = 7;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::fillGameSeams();
    static const bool started = [] {
        fuzz::silenceEngineLog();
        char folder[] = "/tmp/table_fuzz_XXXXXX";
        const char* made = mkdtemp(folder);
        require(made != nullptr);
        g_root = made;
        engine::CCFileUtilsLinux::setResourceRoots(g_root, g_root);
        engine::CCFileUtils::purgeFileUtils();
        return true;
    }();
    (void)started;
    if (size < 1 || size > 0x10000) return 0;
    const uint8_t* file = data + 1;
    const size_t fileSize = size - 1;
    switch (data[0] % 8) {
        case 0: {
            // A chapter's dungeon file, as both record kinds read it.
            writeResource("xml/chapter/chapter_7.xml", file, fileSize);
            engine::CCArray* dungeons =
                campaign_detail::readChapterDungeons(kChapter, [] { return new QD_DungeonData(); });
            if (dungeons) dungeons->release();
            QD_ExplorerManager* explorer = QD_ExplorerManager::getInstance();
            if (explorer->initDungeonsByChapterID(kChapter)) {
                require(explorer->getDungeonArrayByChapterID(kChapter) != nullptr);
                explorer->removeDungeonsByChapterID(kChapter);
            }
            break;
        }
        case 1:
        case 2: {
            // The chapter lists, read when the manager is made, then a dungeon file.
            writeResource(data[0] % 8 == 1 ? "xml/chapter/chapterlist.xml" : "xml/chapter/chapterlist2.xml", file,
                          fileSize);
            QD_ChapterManager::destroyInstance();
            QD_ChapterManager* chapters = QD_ChapterManager::getInstance();
            require(chapters->getChaperArray() != nullptr && chapters->getChaperArray2() != nullptr);
            chapters->initChapterPassStatus();
            QD_ChapterManager::destroyInstance();
            break;
        }
        case 3:
            // The encounter list, read when the exploration store is made.
            writeResource("xml/chapter/adventurelist.xml", file, fileSize);
            QD_ExplorerManager::destroyInstance();
            require(QD_ExplorerManager::getInstance()->getTempleteArray() != nullptr);
            QD_ExplorerManager::destroyInstance();
            break;
        case 4:
        case 5:
        case 6: {
            static const char* const kCatalogues[] = {"xml/pic/monster.xml", "xml/pic/equip.xml",
                                                      "xml/pic/treasure.xml"};
            const int which = data[0] % 8 - 4;
            writeResource(kCatalogues[which], file, fileSize);
            QD_DataShowPic* handbook = QD_DataShowPic::getInstance();
            if (which == 0) handbook->initGerTemplete();
            else if (which == 1) handbook->initEquipTemplete();
            else handbook->initTreasureTemplete();
            QD_DataShowPic::destroyInstance();
            break;
        }
        case 7: {
            // The tutorial's step table, read when the tutorial is made.
            writeResource(QD_TutorialManager::kTutorialFile, file, fileSize);
            QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
            tutorial->initData();
            QD_TutorialManager::destroyInstance();
            break;
        }
    }
    engine::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
