/*
 * Pins down how the two record bases are meant to be used: read fills a record from a SerBuffer,
 * init fills one from an XML node, and both return false for a null source. Missing data is no
 * failure, since such fields keep their value or get a default. The owner goes by the return value
 * and keeps only the records that read.
 */
#include "model/player/JN_ClientData.h"
#include "model/player/JN_ServerData.h"

#include "Common/GameLib/UnityXml/QD_XmlFile.h"
#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "Common/SerBuffer.h"

#include "DataFilesFixture.h"

#include <gtest/gtest.h>

namespace {

// A record of the usual shape: fields in wire order, a nested list as a u16
// count and that many records.
class SampleRecord : public JN_ServerData {
public:
    bool read(SerBuffer* buf) override
    {
        if (buf == nullptr)
            return false;
        // A short buffer is not reported: fields it cannot fill keep the initial values below, so
        // those have to be usable as they are.
        buf->ReadUINT32(&id);
        buf->ReadUINT8(&level);
        return true;
    }
    uint32_t id = 0;
    uint8_t level = 0;
};

class SampleRow : public JN_ClientData {
public:
    bool init(QD_XmlNode* node) override
    {
        if (node == nullptr)
            return false;
        // The result of queryAttributeByName is used without a null check. For an absent attribute
        // it still answers, with 0, false or an empty string.
        id = node->queryAttributeByName("id")->intValue();
        open = node->queryAttributeByName("open")->boolValue();
        title = node->queryAttributeByName("title")->getString();
        return true;
    }
    int id = 0;
    bool open = false;
    std::string title;
};

using RecordBases = datafiles::DataFilesTest;

TEST_F(RecordBases, OwnersKeepOnlyRecordsThatRead)
{
    SerBuffer buf;
    buf.WriteUINT32(0x01020304);
    buf.WriteUINT8(9);
    engine::CCArray* list = engine::CCArray::create();
    for (SerBuffer* source : {&buf, static_cast<SerBuffer*>(nullptr)}) {
        auto* record = new SampleRecord();
        // The array takes its own reference. The release that follows leaves that one as the only
        // owner, and destroys the record when read failed.
        if (record->read(source))
            list->addObject(record);
        record->release();
    }
    ASSERT_EQ(list->count(), 1u);
    auto* kept = static_cast<SampleRecord*>(list->objectAtIndex(0));
    EXPECT_EQ(kept->id, 0x01020304u);
    EXPECT_EQ(kept->level, 9);
    EXPECT_EQ(kept->retainCount(), 1u) << "the array is the only owner";

    SampleRecord untouched;
    SerBuffer empty;
    EXPECT_TRUE(untouched.read(&empty)) << "fields the buffer cannot supply keep their values";
    EXPECT_EQ(untouched.id, 0u);
}

TEST_F(RecordBases, RowsWithoutAttributesStillInit)
{
    bundle("xml/rows.xml", R"(<rows><row id="4" open="1" title="x"/><row/></rows>)");
    engine::CCArray* nodes = engine::CCArray::create();
    QD_XmlFile* file = QD_XmlFile::create("xml/rows.xml");
    ASSERT_NE(file, nullptr);
    file->queryNodesByName("rows|row", nodes);
    ASSERT_EQ(nodes->count(), 2u);

    SampleRow first;
    EXPECT_TRUE(first.init(static_cast<QD_XmlNode*>(nodes->objectAtIndex(0))));
    EXPECT_EQ(first.id, 4);
    EXPECT_TRUE(first.open);
    SampleRow bare;
    EXPECT_TRUE(bare.init(static_cast<QD_XmlNode*>(nodes->objectAtIndex(1))));
    EXPECT_EQ(bare.id, 0);
    EXPECT_FALSE(bare.open);
    EXPECT_EQ(bare.title, "");
    EXPECT_FALSE(bare.init(nullptr));
}

}  // namespace
