/*
 * Saves, loads and damages one account record in info.xa, an AES Crypt file in the fixture's
 * writable folder. The file is reached from two sides: through QD_LocalAccountFile itself, and
 * through a reference cipher that deciphers what save wrote or enciphers documents for load to
 * read. An error made alike in save and load would pass a plain round trip but not the reference.
 * The passphrase is static state shared by the tests, so the fixture notes it at the start and
 * puts it back in TearDown.
 */
#include "model/login/QD_LocalAccountFile.h"

#include "Common/aescrypt/aescrypt.h"

#include "DataFilesFixture.h"
#include "aescrypt/ReferenceAesCrypt.h"
#include "support/FileSizeLimit.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// The cipher passphrase as the format takes it: UTF-16LE in 512 zeroed bytes.
std::string passphraseBytes(const std::string& text)
{
    // The 512 bytes hold 256 two-byte units, and a shorter text leaves zeros after it. EXPECT is
    // used because a gtest ASSERT cannot stand in a function that returns a value.
    std::string bytes(512, '\0');
    EXPECT_GE(passwd_to_utf16(text.data(), static_cast<int>(text.size()), 256, bytes.data()), 0);
    return bytes;
}

reference_aescrypt::Secrets secrets()
{
    // Fixed values make each enciphered test file the same on every run. The largest key byte is
    // 31 * 7 = 217, so nothing wraps.
    reference_aescrypt::Secrets s{};
    for (int i = 0; i < 16; ++i) {
        s.iv1[i] = static_cast<unsigned char>(i + 1);
        s.iv2[i] = static_cast<unsigned char>(i + 100);
    }
    for (int i = 0; i < 32; ++i)
        s.key2[i] = static_cast<unsigned char>(i * 7);
    return s;
}

// Tests that call setPassphrase need no cleanup of their own, even when an ASSERT ends them early,
// because TearDown still runs.
class LocalAccountFile : public datafiles::DataFilesTest {
protected:
    void TearDown() override
    {
        QD_LocalAccountFile::setPassphrase(builtIn_);
        DataFilesTest::TearDown();
    }

    std::string path() { return roots.writable.path() + "info.xa"; }
    std::string temporaryPath() { return roots.writable.path() + "info.xa.tmp"; }
    // Works only on files saved under the starting passphrase. A failure comes back as readable
    // text, so it shows up in the message of the check that then finds no match.
    std::string decipheredWithReference()
    {
        const auto plain = reference_aescrypt::decrypt(testsupport::readFile(path()), passphraseBytes(builtIn_));
        return plain.value_or("(does not decipher)");
    }
    void storeWithReference(const std::string& xml)
    {
        roots.writable.write("info.xa", reference_aescrypt::encrypt(xml, passphraseBytes(builtIn_), 2, secrets()));
    }

    // Read when the fixture object is built, which gtest does anew for each test, so it is taken
    // before the test body can change the setting.
    const std::string builtIn_ = QD_LocalAccountFile::passphrase();
};

// Each case overwrites the file of the one before. The last row shows that empty strings are a
// valid record, not the same as having no account.
TEST_F(LocalAccountFile, RecordRoundTripsIncludingCharactersXmlMustEscape)
{
    struct Case {
        std::string account;
        std::string password;
        bool guest;
    };
    const Case cases[] = {
        {"player1", "pa55word", false},
        {"guest_8812", "g-7781-x", true},
        {"a&b<c>\"d'e", "p&<\"'>", false},
        {"训练师", "密码 with spaces", true},
        {"", "", false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(QD_LocalAccountFile::save(c.account, c.password, c.guest)) << c.account;
        // A fresh record per case keeps values of the previous load from hiding a field that was
        // not filled in.
        LocalAccountRecord record;
        ASSERT_TRUE(QD_LocalAccountFile::load(record)) << c.account;
        EXPECT_EQ(record.account, c.account);
        EXPECT_EQ(record.password, c.password);
        EXPECT_EQ(record.isGuest, c.guest ? 1 : 0) << c.account;
    }
}

// Checks the format from outside, by deciphering with the reference instead of load, so files stay
// readable to other AES Crypt implementations.
TEST_F(LocalAccountFile, FileIsAesCryptOfTheSignatureDocument)
{
    ASSERT_TRUE(QD_LocalAccountFile::save("me", "secret", true, true));
    const std::string xml = decipheredWithReference();
    EXPECT_NE(xml.find("<Signature>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<AccountInfo Account=\"me\" Password=\"secret\" IsGuest=\"1\" ServerID=\"-1\"/>"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find("encoding=\"UTF-8\""), std::string::npos) << xml;
    // The header is not enciphered: the letters AES, then the format version as a byte of value 2,
    // not the digit.
    EXPECT_EQ(testsupport::readFile(path()).substr(0, 4), std::string("AES\x02", 4));
}

TEST_F(LocalAccountFile, NoPlainCopyOrTemporaryIsLeftAndOnlyTheOwnerReads)
{
    ASSERT_TRUE(QD_LocalAccountFile::save("me", "secret", false));
    // Lists the whole folder instead of asking for one known temporary name, so a leftover under
    // another name fails too.
    for (const auto& entry : fs::directory_iterator(roots.writable.path()))
        EXPECT_EQ(entry.path().filename(), "info.xa") << "unexpected file " << entry.path();
    const auto perms = fs::status(path()).permissions();
    EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
    EXPECT_EQ(testsupport::readFile(path()).find("secret"), std::string::npos);
}

// Builds documents that save would not write. Only the value 1 marks a guest, a missing Password
// is accepted, the root element may have another name, and of several AccountInfo elements the
// last one wins.
TEST_F(LocalAccountFile, StoredRecordIsReadAsTheDocumentSays)
{
    struct Case {
        const char* name;
        const char* xml;
        bool found;
        const char* account;
        int guest;
    };
    const Case cases[] = {
        {"guest 2 is registered", R"(<Signature><AccountInfo Account="a" Password="p" IsGuest="2"/></Signature>)",
         true, "a", 0},
        {"guest yes is registered", R"(<S><AccountInfo Account="a" IsGuest="yes"/></S>)", true, "a", 0},
        {"later element overrides", R"(<S><AccountInfo Account="a" IsGuest="0"/><AccountInfo Account="b" IsGuest="1"/></S>)",
         true, "b", 1},
        {"other attributes ignored", R"(<S><AccountInfo ServerID="-1" Extra="x" Account="c"/></S>)", true, "c", 0},
        {"no AccountInfo", R"(<Signature><Other Account="x"/></Signature>)", false, "", 0},
        {"not XML", "just text", false, "", 0},
    };
    for (const Case& c : cases) {
        storeWithReference(c.xml);
        LocalAccountRecord record;
        // The marker shows that a load which finds nothing leaves the caller's record as it was.
        record.account = "unchanged";
        EXPECT_EQ(QD_LocalAccountFile::load(record), c.found) << c.name;
        EXPECT_EQ(record.account, c.found ? c.account : "unchanged") << c.name;
        if (c.found) {
            EXPECT_EQ(record.isGuest, c.guest) << c.name;
        }
    }
}

TEST_F(LocalAccountFile, MissingOrUndecipherableFileMeansNoAccount)
{
    // Capturing starts before the first load, so the log checks at the end cover every failure in
    // this test.
    testsupport::LogCapture log;
    LocalAccountRecord record;
    EXPECT_FALSE(QD_LocalAccountFile::exists());
    EXPECT_FALSE(QD_LocalAccountFile::load(record));

    roots.writable.write("info.xa", "garbage that is no AES Crypt file");
    // exists() tells only that a file is there; whether it can be read is known after load.
    EXPECT_TRUE(QD_LocalAccountFile::exists());
    EXPECT_FALSE(QD_LocalAccountFile::load(record));

    ASSERT_TRUE(QD_LocalAccountFile::save("me", "secret", false));
    std::string bytes = testsupport::readFile(path());
    // XOR with 0x10 flips one bit whatever the byte holds, so the file is sure to change. The
    // index relies on the saved file being longer than 270 bytes.
    bytes[270] = static_cast<char>(bytes[270] ^ 0x10);
    roots.writable.write("info.xa", bytes);
    EXPECT_FALSE(QD_LocalAccountFile::load(record));
    // The same record went through three failed loads and must still be empty.
    EXPECT_EQ(record.account, "");

    // Failures are logged, but never with the password or the passphrase.
    EXPECT_TRUE(log.contains("does not decipher"));
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
        // Searching for the first 8 characters also catches a log line that prints just the
        // beginning of the passphrase.
        EXPECT_EQ(line.find(builtIn_.substr(0, 8)), std::string::npos) << line;
    }
}

TEST_F(LocalAccountFile, PassphraseIsASetting)
{
    EXPECT_EQ(builtIn_.size(), 256u);
    QD_LocalAccountFile::setPassphrase("AnotherPassphrase2");
    ASSERT_TRUE(QD_LocalAccountFile::save("me", "secret", false));
    LocalAccountRecord record;
    EXPECT_TRUE(QD_LocalAccountFile::load(record));
    QD_LocalAccountFile::setPassphrase(builtIn_);
    // The file keeps the passphrase it was saved with; setting another one does not encipher it
    // again.
    EXPECT_FALSE(QD_LocalAccountFile::load(record)) << "a file from another passphrase does not read";
}

TEST_F(LocalAccountFile, FailedWriteKeepsTheOldFile)
{
    ASSERT_TRUE(QD_LocalAccountFile::save("old", "pw", false));
    const std::string before = testsupport::readFile(path());
    {
        // The braces end the life of the limit before the old file is checked and loaded.
        testsupport::FileSizeLimit full(0);  // a full disk
        EXPECT_FALSE(QD_LocalAccountFile::save("new", "pw", false));
    }
    EXPECT_EQ(testsupport::readFile(path()), before);
    LocalAccountRecord record;
    ASSERT_TRUE(QD_LocalAccountFile::load(record));
    EXPECT_EQ(record.account, "old");
}

// Uses lstat, so a symbolic link reports itself and not its target. The mask drops the file type:
// a regular file's 0100600 becomes 0600. A missing file gives 0, which fails any comparison with
// 0600.
mode_t modeOf(const std::string& file)
{
    struct stat info {};
    return ::lstat(file.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

// Puts something in the place of the temporary file before save runs. Save must replace it,
// neither writing through a link nor keeping the loose mode of a leftover.
TEST_F(LocalAccountFile, PlantedTemporaryIsReplacedNeverFollowed)
{
    testsupport::TempDir elsewhere;
    const std::string target = elsewhere.write("target.txt", "someone else's file");
    // Sets the mode outright, because the one given at creation depends on the umask and is
    // compared again after save.
    ASSERT_EQ(::chmod(target.c_str(), 0644), 0);
    const std::string missingTarget = elsewhere.path() + "would-be-created";

    struct Case {
        const char* name;
        bool link;                  // a symbolic link rather than a file
        const std::string* points;  // where the link points
    };
    const Case cases[] = {
        {"leftover world-readable file", false, nullptr},
        {"link to an existing file", true, &target},
        {"link to a file that does not exist", true, &missingTarget},
    };
    for (const Case& c : cases) {
        // Clears both names so each case starts with just its planted entry; symlink fails if the
        // name is taken. Results are ignored, since there may be nothing to remove.
        std::remove(path().c_str());
        ::unlink(temporaryPath().c_str());
        if (c.link) {
            ASSERT_EQ(::symlink(c.points->c_str(), temporaryPath().c_str()), 0) << c.name;
        } else {
            roots.writable.write("info.xa.tmp", "old plain leftover");
            ASSERT_EQ(::chmod(temporaryPath().c_str(), 0644), 0);
        }

        ASSERT_TRUE(QD_LocalAccountFile::save("me", "secret", false)) << c.name;
        // As modeOf does not follow links, this would also notice a planted link that had been
        // renamed into place.
        EXPECT_EQ(modeOf(path()), 0600u) << c.name;
        EXPECT_EQ(testsupport::readFile(target), "someone else's file") << c.name;
        EXPECT_EQ(modeOf(target), 0644u) << c.name;
        EXPECT_FALSE(fs::exists(missingTarget)) << c.name;
        LocalAccountRecord record;
        ASSERT_TRUE(QD_LocalAccountFile::load(record)) << c.name;
        EXPECT_EQ(record.password, "secret") << c.name;
    }
}

TEST_F(LocalAccountFile, FileIsOwnerOnlyWhateverTheUmask)
{
    // With a umask of 0 nothing is masked out, so the mode comes from save alone. The umask
    // belongs to the whole process, so it is restored before the ASSERT, which could leave the
    // test early.
    const mode_t previous = ::umask(0);
    const bool saved = QD_LocalAccountFile::save("me", "secret", false);
    ::umask(previous);
    ASSERT_TRUE(saved);
    EXPECT_EQ(modeOf(path()), 0600u);
}

TEST_F(LocalAccountFile, TextThatIsNotUtf8IsRefusedAndTheOldRecordKept)
{
    ASSERT_TRUE(QD_LocalAccountFile::save("old", "pw", false));
    const std::string before = testsupport::readFile(path());
    struct Case {
        const char* name;
        std::string text;
    };
    // The overlong pair spells "/" in two bytes, the surrogate is U+D800 and the four-byte case is
    // U+110000. The last two rows are valid UTF-8 but not XML characters. Literals are split where
    // a following letter such as b would be read as part of the hex escape.
    const Case cases[] = {
        {"stray byte", "pass\xff"},
        {"lone continuation byte", "\x80" "abc"},
        {"overlong slash", "a\xc0\xaf" "b"},
        {"UTF-16 surrogate", "\xed\xa0\x80"},
        {"above U+10FFFF", "\xf4\x90\x80\x80"},
        {"cut short at the end", "abc\xe2\x82"},
        {"control character XML cannot hold", "a\x01" "b"},
        {"U+FFFF", "\xef\xbf\xbf"},
    };
    for (const Case& c : cases) {
        testsupport::LogCapture log;
        // The bad text goes into one field at a time, with the other field valid, so each is shown
        // to be checked by itself.
        EXPECT_FALSE(QD_LocalAccountFile::save(c.text, "pw", false)) << c.name << " (account)";
        EXPECT_FALSE(QD_LocalAccountFile::save("me", c.text, false)) << c.name << " (password)";
        EXPECT_TRUE(log.contains("not UTF-8 text")) << c.name;
        EXPECT_EQ(testsupport::readFile(path()), before) << c.name;
    }
    // Four-byte characters and line breaks are text like any other.
    ASSERT_TRUE(QD_LocalAccountFile::save("\xf0\x9f\x98\x80", "\xf4\x8f\xbf\xbf\tline\nbreak\r", false));
    LocalAccountRecord record;
    ASSERT_TRUE(QD_LocalAccountFile::load(record));
    EXPECT_EQ(record.account, "\xf0\x9f\x98\x80");
    // The password starts with U+10FFFF, the highest code point. XML normally folds raw tabs and
    // line breaks in attributes into spaces, so the exact match matters here.
    EXPECT_EQ(record.password, "\xf4\x8f\xbf\xbf\tline\nbreak\r");
}

TEST_F(LocalAccountFile, MalformedRecordIsLoggedWithoutItsBytes)
{
    // Each document breaks in another way: bytes that are not UTF-8, an unknown entity, and a
    // mismatched tag whose name is the password text, which an error message might quote.
    const char* records[] = {
        "<Signature><AccountInfo Account=\"a\" Password=\"Zq9\xff\xfeWv\"/></Signature>",
        "<Signature>\n<AccountInfo Account=\"a\" Password=\"Zq9&bogus;Wv\"/></Signature>",
        "<Signature><AccountInfo Account=\"a\" Password=\"Zq9Wv\" /><Zq9Wv></Signature>",
    };
    for (const char* xml : records) {
        storeWithReference(xml);
        testsupport::LogCapture log;
        LocalAccountRecord record;
        QD_LocalAccountFile::load(record);
        EXPECT_TRUE(log.contains("is not well-formed (XML error")) << xml;
        // Zq9 begins the password in each document. The other two searches catch an error text
        // that spells the offending bytes out in hex, such as 0xFF.
        for (const std::string& line : log.lines()) {
            EXPECT_EQ(line.find("Zq9"), std::string::npos) << line;
            EXPECT_EQ(line.find("Bytes"), std::string::npos) << line;
            EXPECT_EQ(line.find("0xFF"), std::string::npos) << line;
        }
    }
}

}  // namespace
