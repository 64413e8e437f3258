// XML data files: a 5,000-row table loaded plain and from its scrambled
// twin, as a libxml2 document and as the object tree, and 1,000 attribute
// queries on the loaded tree and through the description tables.

#include <benchmark/benchmark.h>

#include "BenchDescription.h"
#include "Common/GameLib/UnityXml/QD_XmlFile.h"
#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "Common/QD_Aescypt.h"
#include "Common/QD_DescriptionCommonTable.h"
#include "Common/QD_GameInfo.h"
#include "Common/QD_XmlReader.h"

#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {
// The initialiser runs describe() during static initialisation, before main; the constant exists
// to give that call a place at namespace scope.
const int kDescribed = benchsupport::describe(
    "time per load of a 5,000-row table (plain, scrambled, as a document, as an object tree) (ms) and per 1,000 attribute queries (us)");
}  // namespace

namespace {

// Also the modulus for picked rows and the row count QueryAttributes insists on, so the table and
// the queries change together.
constexpr int kRows = 5000;
constexpr int kQueries = 1000;

// Log sink that drops its text, which keeps log output out of the timed loops.
void quiet(const char*, void*) {}

// Row i carries id i, star i % 6, attack 1000 + i and hp 5000 + 3i: row 7 has star 1, attack 1007
// and hp 5021. The last attribute has a non-ASCII name and value, so each row also takes the
// parser through multi-byte UTF-8.
std::string tableText()
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<table>\n";
    for (int i = 0; i < kRows; ++i) {
        xml += "  <row id=\"" + std::to_string(i) + "\" name=\"general " + std::to_string(i)
               + "\" star=\"" + std::to_string(i % 6) + "\" attack=\"" + std::to_string(1000 + i)
               + "\" hp=\"" + std::to_string(5000 + 3 * i) + "\" 汉语=\"描述文字\"/>\n";
    }
    return xml + "</table>\n";
}

void writeFile(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A bundle holding "xml/plain.xml", "xml/scrambled.xb" and a description
// table "xml/description/big.xml" of the same rows, for the whole run.
struct Resources {
    Resources()
    {
        // mkdtemp overwrites the X's in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/xml-bench-XXXXXX";
        root = mkdtemp(pattern);
        const std::string text = tableText();
        writeFile(root + "/bundle/xml/plain.xml", text);
        writeFile(root + "/bundle/xml/description/big.xml", text);
        // The path listed here is the table name DescriptionLookups passes to GetConfigValue.
        writeFile(root + "/bundle/xml/description/config.xml", "<c><t path=\"big.xml\"/></c>");
        // Only the input of the encryption. No "xml/scrambled.xml" is ever written, so a benchmark
        // asking for that name can be served only from the scrambled.xb made next.
        writeFile(root + "/bundle/xml/scrambled.xml.tmp", text);
        QD_Aescypt::encrypt_stream((root + "/bundle/xml/scrambled.xml.tmp").c_str(),
                                   (root + "/bundle/xml/scrambled.xb").c_str());
        std::filesystem::create_directories(root + "/data");
        engine::CCLogSetSink(quiet, nullptr);
        engine::CCFileUtilsLinux::setResourceRoots(root + "/bundle/", root + "/data/");
        engine::CCFileUtils::purgeFileUtils();
    }
    ~Resources() { std::filesystem::remove_all(root); }
    std::string root;
};

// The files are written by whichever benchmark runs first and shared by the later ones. The
// static's destructor removes the directory at normal exit.
Resources& resources()
{
    static Resources instance;
    return instance;
}

void ReadXmlDocument(benchmark::State& state, const char* name)
{
    // Called ahead of the loop so that writing and encrypting the files stays out of the timing.
    resources();
    for (auto _ : state) {
        xmlDoc* doc = QD_XmlReader::readXml(name);
        // SkipWithError marks the run as failed but does not leave the loop body; the rest of this
        // pass still runs, and xmlFreeDoc accepts null.
        if (doc == nullptr)
            state.SkipWithError("no document");
        benchmark::DoNotOptimize(doc);
        xmlFreeDoc(doc);
    }
    // Items are rows: 10 iterations count as 50,000 items, so the reported rate is rows per
    // second.
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK_CAPTURE(ReadXmlDocument, plain, "xml/plain.xml")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadXmlDocument, scrambled, "xml/scrambled.xml")->Unit(benchmark::kMillisecond);

void BuildXmlFile(benchmark::State& state, const char* name)
{
    resources();
    for (auto _ : state) {
        QD_XmlFile* file = QD_XmlFile::create(name);
        if (file == nullptr)
            state.SkipWithError("no file");
        benchmark::DoNotOptimize(file);
        // Empties the current autorelease pool on each pass, which lets go of the tree that
        // create() made. Without it the trees would pile up over the iterations, and their
        // destruction would not be timed.
        engine::CCPoolManager::sharedPoolManager()->pop();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK_CAPTURE(BuildXmlFile, plain, "xml/plain.xml")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BuildXmlFile, scrambled, "xml/scrambled.xml")->Unit(benchmark::kMillisecond);

void QueryAttributes(benchmark::State& state)
{
    resources();
    QD_XmlFile* file = QD_XmlFile::create("xml/scrambled.xml");
    // The pop below would otherwise free the file together with the nodes being queried; the
    // matching release is at the end.
    file->retain();
    engine::CCArray* rows = new engine::CCArray();
    file->queryNodesByName("table|row", rows);
    engine::CCPoolManager::sharedPoolManager()->pop();
    // A short result would make objectAtIndex run past the end in the loop, so the run is skipped
    // instead.
    if (rows->count() != static_cast<unsigned>(kRows))
        state.SkipWithError("rows missing");
    for (auto _ : state) {
        long sum = 0;
        for (int i = 0; i < kQueries; ++i) {
            // Steps of 7 spread the queries over the table: query 714 reads row 4998 and query 715
            // wraps to row 5. As 7 and 5000 share no factor, no row comes up twice within a pass.
            auto* row = static_cast<QD_XmlNode*>(rows->objectAtIndex(static_cast<unsigned>((i * 7) % kRows)));
            sum += row->queryAttributeByName("hp")->intValue();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kQueries);
    rows->release();
    file->release();
}
// One pass is 1,000 queries, so a time in microseconds reads directly as nanoseconds per query.
BENCHMARK(QueryAttributes)->Unit(benchmark::kMicrosecond);

void DescriptionLookups(benchmark::State& state)
{
    resources();
    QD_DescriptionCommonTable::getInstance();  // the one-time load is not measured
    for (auto _ : state) {
        long sum = 0;
        // The same stepping as in QueryAttributes, here used as the row id. The largest id is
        // 4999, which fits the unsigned short. Adding up the sizes makes the loop depend on each
        // answer.
        for (int i = 0; i < kQueries; ++i)
            sum += static_cast<long>(QD_GameInfo::GetConfigValue("big.xml", static_cast<unsigned short>((i * 7) % kRows),
                                                                 "attack")
                                         .size());
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(DescriptionLookups)->Unit(benchmark::kMicrosecond);

}  // namespace
