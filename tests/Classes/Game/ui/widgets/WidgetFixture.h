#pragma once

// Fixture of the widget tests: the director over the compiled sample
// resources (layouts, sheets, the scrambled card-star table and the sample
// item and general tables), owned generals and items delivered as the store
// replies carry them, and every store and table released before the leak
// check.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/Game/ui/frame/GameWindowTest.h"
#include "Common/QD_Aescypt.h"
#include "Classes/Game/features/player/PlayerStoreFixture.h"
#include "cocoa/CCArray.h"
#include "label_nodes/CCLabelTTF.h"
#include "ui/frame/QD_LayerWindow.h"
#include "model/base/QD_Audio.h"
#include "model/base/QD_AudioEngine.h"
#include "platform/CCFileUtils.h"
#include "model/player/JN_CardPropertyMgr.h"
#include "model/player/RewardTempleteValue.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

namespace widgettest {

/// Writes down the sound effects started; plays nothing.
class EffectRecorder : public QD_AudioEngine {
public:
    void playBackgroundMusic(const char*, bool) override {}
    void stopBackgroundMusic(bool) override {}
    float getBackgroundMusicVolume() override { return 1; }
    void setBackgroundMusicVolume(float) override {}
    unsigned int playEffect(const char* path, bool loop) override
    {
        effects.push_back(std::string(path) + (loop ? " loop" : " once"));
        return 1;
    }
    void stopEffect(unsigned int) override {}

    std::vector<std::string> effects;
};

class WidgetTest : public gametest::GameWindowTest {
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        playertest::releaseStores();
        JN_CardPropertyMgr::destroyInstance();
        QD_Audio::getInstance()->setEngine(&sounds);
    }
    void TearDown() override
    {
        if (engine::CCDirector::hasSharedDirector()) {
            // The windows go before the stores they read.
            if (engine::CCScene* running = director()->getRunningScene()) running->removeAllChildrenWithCleanup(true);
            frame();
        }
        playertest::releaseStores();
        JN_CardPropertyMgr::destroyInstance();
        QD_Audio::destroyInstance();
        GameWindowTest::TearDown();
    }

    /// The main-scene layer (tag 101) with `current` as its current sub-layer.
    QD_LayerWindow* mainSceneWith(QD_LayerWindow* current)
    {
        QD_LayerWindow* main = QD_LayerWindow::create();
        scene->addChild(main, 0, 101);
        if (current) main->pushLayer(current, false);
        return main;
    }

    /// Writes `relative` into a folder searched before the bundle (a
    /// downloaded file that beats the bundle's).
    void downloaded(const std::string& relative, const std::string& contents)
    {
        writable.write(relative, contents);
        engine::CCFileUtils* files = engine::CCFileUtils::sharedFileUtils();
        std::vector<std::string> paths = files->getSearchPaths();
        const std::string first = std::string(writable.path()) + "/";
        if (paths.empty() || paths.front() != first) paths.insert(paths.begin(), first);
        files->setSearchPaths(paths);
    }

    EffectRecorder sounds;

    /// Owned generals: (uid, type, rank, level).
    struct Ger {
        uint64_t uid;
        uint16_t type, rank, level;
    };
    static void ownGenerals(const std::vector<Ger>& generals)
    {
        playertest::Bytes body;
        body.u16(generals.size());
        for (const Ger& g : generals) playertest::gerRecord(body, g.uid, g.type, g.rank, g.level, 100, 100);
        playertest::deliver(QD_GerManager::getInstance(), 10402, body);
    }
    /// Bag items: (uid, id, level, rank, number).
    struct Item {
        uint64_t uid;
        uint16_t id;
        uint8_t level, rank;
        uint16_t number;
    };
    static void ownItems(const std::vector<Item>& items)
    {
        playertest::Bytes body;
        body.u16(items.size());
        for (const Item& i : items) playertest::itemRecord(body, i.uid, i.id, i.level, i.rank, i.number);
        playertest::deliver(ItemManager::getInstance(), 10602, body);
    }

    /// Autoreleased reward values of (type, id, number).
    static engine::CCArray* values(const std::vector<std::tuple<uint8_t, uint16_t, uint32_t>>& entries)
    {
        auto* list = engine::CCArray::create();
        for (const auto& [type, id, number] : entries) {
            auto* value = new RewardTempleteValue();
            value->setType(type);
            value->setValueID(id);
            value->setNumber(number);
            list->addObject(value);
            value->release();
        }
        return list;
    }

    /// Whether the sprite shows the whole texture of the image `file`.
    static bool showsWholeImage(engine::CCSprite* sprite, const char* file)
    {
        engine::CCTexture2D* texture = engine::CCTextureCache::sharedTextureCache()->addImage(file);
        if (!sprite || !texture || sprite->getTexture() != texture) return false;
        const engine::CCRect rect = sprite->getTextureRect();
        const engine::CCSize size = texture->getContentSize();
        return rect.origin.x == 0 && rect.origin.y == 0 && rect.size.width == size.width &&
               rect.size.height == size.height;
    }
    /// Whether the sprite shows the cached frame `name`.
    static bool showsFrame(engine::CCSprite* sprite, const char* name)
    {
        engine::CCSpriteFrame* frame = engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
        return sprite && frame && sprite->isFrameDisplayed(frame);
    }
    static bool sameColour(const engine::ccColor3B& a, const engine::ccColor3B& b)
    {
        return a.r == b.r && a.g == b.g && a.b == b.b;
    }

    /// The ".xb" twin of an XML text.
    static std::string scrambled(const std::string& plain)
    {
        std::string out;
        for (unsigned char c : plain) out += static_cast<char>(QD_Aescypt::encodeByte(c));
        out += static_cast<char>(QD_Aescypt::encodeByte(0xFF));
        return out;
    }
};

}  // namespace widgettest
