/*
 * Tests saving and loading the one stored login record, an XML document enciphered in the AES
 * Crypt format in the file info.xa. A separate reference cipher stands on the other side: it
 * deciphers what the class under test wrote and enciphers hand-written documents for it to read,
 * so a mistake shared by save and load cannot hide. The passphrase is static state of that class,
 * so the fixture notes it when built and puts it back in TearDown.
 */
#include "login/QD_LocalAccountFile.h"

#include "Common/aescrypt/aescrypt.h"

#include "DataFilesFixture.h"
#include "aescrypt/ReferenceAesCrypt.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// The cipher passphrase as the format takes it: UTF-16LE in 512 zeroed bytes.
std::string passphraseBytes(const std::string& text)
{
    std::string bytes(512, '\0');
    // The limit counts UTF-16 units: 256 units of two bytes fill the 512-byte buffer exactly, so
    // neither number may change alone.
    EXPECT_GE(passwd_to_utf16(text.data(), static_cast<int>(text.size()), 256, bytes.data()), 0);
    return bytes;
}

reference_aescrypt::Secrets secrets()
{
    // Fixed values instead of random ones give every stored test file the same keys. The bytes are
    // 1 to 16 for iv1, 100 to 115 for iv2, and multiples of 7 up to 31 * 7 = 217 for key2, so each
    // fits in an unsigned char.
    reference_aescrypt::Secrets s{};
    for (int i = 0; i < 16; ++i) {
        s.iv1[i] = static_cast<unsigned char>(i + 1);
        s.iv2[i] = static_cast<unsigned char>(i + 100);
    }
    for (int i = 0; i < 32; ++i)
        s.key2[i] = static_cast<unsigned char>(i * 7);
    return s;
}

class LocalAccountFile : public datafiles::DataFilesTest {
protected:
    void TearDown() override
    {
        // Restored here so that it happens even when an assertion ended the test early; a changed
        // passphrase would otherwise reach the tests that follow.
        QD_LocalAccountFile::setPassphrase(builtIn_);
        DataFilesTest::TearDown();
    }

    std::string path() { return roots.writable.path() + "info.xa"; }
    std::string decipheredWithReference()
    {
        // A failed decryption gives a readable placeholder, so the searches in the test fail and
        // print it instead of reading an empty optional.
        const auto plain = reference_aescrypt::decrypt(testsupport::readFile(path()), passphraseBytes(builtIn_));
        return plain.value_or("(does not decipher)");
    }
    void storeWithReference(const std::string& xml)
    {
        roots.writable.write("info.xa", reference_aescrypt::encrypt(xml, passphraseBytes(builtIn_), 2, secrets()));
    }

    // Read while the fixture is constructed, which happens anew for each test and before its body
    // can change the setting.
    const std::string builtIn_ = QD_LocalAccountFile::passphrase();
};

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
        LocalAccountRecord record;
        ASSERT_TRUE(QD_LocalAccountFile::load(record)) << c.account;
        EXPECT_EQ(record.account, c.account);
        EXPECT_EQ(record.password, c.password);
        EXPECT_EQ(record.isGuest, c.guest ? 1 : 0) << c.account;
    }
}

TEST_F(LocalAccountFile, FileIsAesCryptOfTheSignatureDocument)
{
    ASSERT_TRUE(QD_LocalAccountFile::save("me", "secret", true, true));
    const std::string xml = decipheredWithReference();
    EXPECT_NE(xml.find("<Signature>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<AccountInfo Account=\"me\" Password=\"secret\" IsGuest=\"1\" ServerID=\"-1\"/>"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find("encoding=\"UTF-8\""), std::string::npos) << xml;
    // AES Crypt files start with these three letters and a version byte, here 2.
    EXPECT_EQ(testsupport::readFile(path()).substr(0, 4), std::string("AES\x02", 4));
}

TEST_F(LocalAccountFile, NoPlainCopyOrTemporaryIsLeftAndOnlyTheOwnerReads)
{
    ASSERT_TRUE(QD_LocalAccountFile::save("me", "secret", false));
    for (const auto& entry : fs::directory_iterator(roots.writable.path()))
        EXPECT_EQ(entry.path().filename(), "info.xa") << "unexpected file " << entry.path();
    const auto perms = fs::status(path()).permissions();
    // A single group or other bit fails this: mode 0640 would leave 0040 after the mask, while
    // 0600 leaves none.
    EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
    EXPECT_EQ(testsupport::readFile(path()).find("secret"), std::string::npos);
}

TEST_F(LocalAccountFile, StoredRecordIsReadAsTheDocumentSays)
{
    struct Case {
        const char* name;
        const char* xml;
        bool found;
        const char* account;
        int guest;
    };
    // Only the text 1 makes a guest: 2, yes and a missing attribute all give 0.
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
        // A marker value, so a load that finds nothing is shown to leave the caller's record as it
        // was.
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
    testsupport::LogCapture log;
    LocalAccountRecord record;
    EXPECT_FALSE(QD_LocalAccountFile::exists());
    EXPECT_FALSE(QD_LocalAccountFile::load(record));

    roots.writable.write("info.xa", "garbage that is no AES Crypt file");
    EXPECT_TRUE(QD_LocalAccountFile::exists());
    EXPECT_FALSE(QD_LocalAccountFile::load(record));

    ASSERT_TRUE(QD_LocalAccountFile::save("me", "secret", false));
    std::string bytes = testsupport::readFile(path());
    // One flipped bit in an otherwise valid file must be enough for load to refuse it.
    bytes[270] = static_cast<char>(bytes[270] ^ 0x10);
    roots.writable.write("info.xa", bytes);
    EXPECT_FALSE(QD_LocalAccountFile::load(record));
    // The same record went through three failed loads and must still be empty.
    EXPECT_EQ(record.account, "");

    // Failures are logged, but never with the password or the passphrase.
    EXPECT_TRUE(log.contains("does not decipher"));
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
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
    // The file still holds what the other passphrase enciphered; only the setting changes back.
    QD_LocalAccountFile::setPassphrase(builtIn_);
    EXPECT_FALSE(QD_LocalAccountFile::load(record)) << "a file from another passphrase does not read";
}

TEST_F(LocalAccountFile, FailedWriteKeepsTheOldFile)
{
    ASSERT_TRUE(QD_LocalAccountFile::save("old", "pw", false));
    const std::string before = testsupport::readFile(path());
    roots.writable.write("info.xa.tmp/blocker", "");  // a folder where the temporary goes
    EXPECT_FALSE(QD_LocalAccountFile::save("new", "pw", false));
    EXPECT_EQ(testsupport::readFile(path()), before);
    LocalAccountRecord record;
    ASSERT_TRUE(QD_LocalAccountFile::load(record));
    EXPECT_EQ(record.account, "old");
}

}  // namespace
