/*
 * Encrypts and decrypts the aescrypt container format, writing version 2 and reading versions 0 to
 * 2. In versions 1 and 2 the data is enciphered under a random key and IV, which are themselves
 * sealed under a key derived from the passphrase; version 0 uses the derived key directly. Both
 * encrypting entry points share one writer that pulls plaintext through a callback. Decryption
 * loads the ciphertext whole, checks its HMAC and only then deciphers it into a malloc'd buffer.
 * Failures come back as -1 or null.
 */
#include "Common/aescrypt/aescrypt.h"

#include "Common/aescrypt/aes.h"
#include "Common/aescrypt/sha256.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iconv.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// Part of the file format: with another count, existing files would derive different keys and fail
// their HMAC check.
constexpr int kKeyRounds = 8192;
constexpr std::size_t kBlock = 16;
constexpr std::size_t kDigest = 32;
/// Version 1/2 trailer: the modulo byte and the HMAC; version 0: the HMAC only.
constexpr std::size_t kTrailerWithModulo = 1 + kDigest;
constexpr std::size_t kTrailerVersion0 = kDigest;

const char kCreatorExtension[] = "CREATED_BY\0aescrypt 3.06a";  // 25 bytes with the inner zero
// `sizeof` counts 10 + 1 + 14 characters plus the literal's own final zero, 26 in all. `strlen`
// would stop at the inner zero and give 10.
constexpr std::size_t kCreatorExtensionLength = sizeof(kCreatorExtension) - 1;
constexpr std::size_t kEmptyExtensionLength = 128;

void printError(const char* text)
{
    std::fputs(text, stderr);
}

void printSystemError(const char* what)
{
    // Call this straight after the failing operation, before another library call can overwrite
    // `errno`.
    std::fprintf(stderr, "%s %s\n", what, std::strerror(errno));
}

// HMAC-SHA-256 with a 32-byte key, fed block by block.
class HmacSha256 {
public:
    // Any failure here leaves `ctx_` null. `update` then does nothing and `finish` returns false,
    // so callers need to check only `finish`.
    explicit HmacSha256(const unsigned char key[kDigest])
    {
        EVP_MAC* mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
        if (mac == nullptr)
            return;
        ctx_ = EVP_MAC_CTX_new(mac);
        // The context holds its own reference to the algorithm, so this one can go at once.
        EVP_MAC_free(mac);
        // The parameter constructor takes a non-const `char*`, hence an array and not a literal.
        char digestName[] = "SHA256";
        OSSL_PARAM params[] = {
            OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digestName, 0),
            OSSL_PARAM_construct_end(),
        };
        if (ctx_ != nullptr && EVP_MAC_init(ctx_, key, kDigest, params) != 1) {
            EVP_MAC_CTX_free(ctx_);
            ctx_ = nullptr;
        }
    }
    ~HmacSha256() { EVP_MAC_CTX_free(ctx_); }
    HmacSha256(const HmacSha256&) = delete;
    HmacSha256& operator=(const HmacSha256&) = delete;

    void update(const unsigned char* data, std::size_t size)
    {
        if (ctx_ != nullptr && size > 0)
            EVP_MAC_update(ctx_, data, size);
    }

    /// False when libcrypto could not compute the code (then `out` is zeroed,
    /// which never matches a stored code by chance in a way that yields data:
    /// callers treat false as failure).
    bool finish(unsigned char out[kDigest])
    {
        std::size_t size = 0;
        if (ctx_ == nullptr || EVP_MAC_final(ctx_, out, &size, kDigest) != 1 || size != kDigest) {
            std::memset(out, 0, kDigest);
            return false;
        }
        return true;
    }

private:
    EVP_MAC_CTX* ctx_ = nullptr;
};

// key = SHA-256 applied 8192 times to (IV padded to 32 bytes with zeros || passphrase).
void deriveKey(const unsigned char iv[kBlock], const unsigned char* passphrase, int passLen,
               unsigned char key[kDigest])
{
    unsigned char digest[kDigest] = {};
    // Fills the first half only; the zeros from the initialiser are the padding that the first
    // round hashes.
    std::memcpy(digest, iv, kBlock);
    sha256_context sha;
    for (int round = 0; round < kKeyRounds; ++round) {
        sha256_starts(&sha);
        sha256_update(&sha, digest, kDigest);
        // From the second round on, `digest` is the previous round's result. A 22-byte passphrase
        // thus means hashing 54 bytes in each round.
        sha256_update(&sha, passphrase, passLen > 0 ? static_cast<std::size_t>(passLen) : 0);
        sha256_finish(&sha, digest);
    }
    std::memcpy(key, digest, kDigest);
    // This local copy equals the key. Wiping `key` itself is left to the caller.
    OPENSSL_cleanse(digest, sizeof digest);
}

// The CBC chaining step: applied before the cipher when encrypting and after it when decrypting.
void xorBlock(unsigned char* target, const unsigned char* with)
{
    for (std::size_t i = 0; i < kBlock; ++i)
        target[i] ^= with[i];
}

// ---------------------------------------------------------------- writing

// First 16 bytes of SHA-256 over `prefix` and 256 reads of 32 random bytes.
bool randomPiece(FILE* random, const unsigned char* prefix, std::size_t prefixSize,
                 unsigned char out[kBlock])
{
    unsigned char pool[256 * 32];
    // A short read is a failure, so no piece is built from fewer than 8192 random bytes.
    if (std::fread(pool, 1, sizeof pool, random) != sizeof pool) {
        printSystemError("Error reading /dev/urandom:");
        return false;
    }
    sha256_context sha;
    sha256_starts(&sha);
    sha256_update(&sha, prefix, prefixSize);
    sha256_update(&sha, pool, sizeof pool);
    unsigned char digest[kDigest];
    sha256_finish(&sha, digest);
    std::memcpy(out, digest, kBlock);
    OPENSSL_cleanse(pool, sizeof pool);
    OPENSSL_cleanse(digest, sizeof digest);
    return true;
}

// Success means that stdio accepted the bytes. Nothing here flushes or closes `out`, so a late
// write error shows only in the caller's own `fflush` or `fclose`.
bool writeAll(FILE* out, const void* data, std::size_t size)
{
    if (size == 0 || std::fwrite(data, 1, size, out) == size)
        return true;
    printSystemError("Error writing output file:");
    return false;
}

bool writeLength(FILE* out, std::size_t length)
{
    // Big-endian, as the reader expects: 128 is written as 0x00 0x80. The length must fit in 16
    // bits.
    const unsigned char bytes[2] = {static_cast<unsigned char>(length >> 8),
                                    static_cast<unsigned char>(length & 0xFF)};
    return writeAll(out, bytes, 2);
}

// Yields up to 16 plaintext bytes per call; 0 at the end, -1 on a read error.
using BlockSource = int (*)(void* state, unsigned char block[kBlock]);

// A cursor over the caller's bytes, which are not copied and must stay valid until `encryptFrom`
// returns.
struct MemorySource {
    const unsigned char* data;
    std::size_t size;
    std::size_t offset;
};

int readMemoryBlock(void* state, unsigned char block[kBlock])
{
    auto* source = static_cast<MemorySource*>(state);
    const std::size_t left = source->size - source->offset;
    // `offset` never passes `size`, so `left` cannot wrap. 40 bytes come out as 16, 16, 8 and then
    // 0.
    const std::size_t take = left < kBlock ? left : kBlock;
    if (take > 0)
        std::memcpy(block, source->data + source->offset, take);
    source->offset += take;
    return static_cast<int>(take);
}

int readFileBlock(void* state, unsigned char block[kBlock])
{
    auto* file = static_cast<FILE*>(state);
    // `fread` returns fewer than 16 bytes only at the end or on an error, so a short block can
    // only be the last one. The zero padding and the modulo byte in `encryptFrom` depend on this.
    const std::size_t got = std::fread(block, 1, kBlock, file);
    if (got < kBlock && std::ferror(file))
        return -1;
    return static_cast<int>(got);
}

// Writes a whole version 2 container: header, extensions, IV1, the sealed secret with its HMAC,
// the ciphertext, the modulo byte and the data HMAC. Returns 0 or -1. A failure may leave a
// partial container in `out`, which stays open for the caller to deal with.
int encryptFrom(BlockSource source, void* state, FILE* out, const unsigned char* passphrase, int passLen)
{
    if (out == nullptr || passphrase == nullptr || passLen < 0) {
        printError("Error: no output file or passphrase\n");
        return -1;
    }
    FILE* random = std::fopen("/dev/urandom", "rb");
    if (random == nullptr) {
        printSystemError("Error open /dev/urandom:");
        return -1;
    }

    // IV2 and key2: three independent 16-byte pieces.
    unsigned char secret[48];
    bool ok = true;
    // Bytes 0 to 15 of `secret` serve as IV2 and bytes 16 to 47 as key2.
    for (int piece = 0; piece < 3 && ok; ++piece)
        ok = randomPiece(random, nullptr, 0, secret + piece * kBlock);

    // IV1 mixes the time and the process id in front of more random bytes.
    unsigned char iv1[kBlock] = {};
    if (ok) {
        unsigned char seed[kBlock] = {};
        const auto now = static_cast<unsigned long long>(std::time(nullptr));
        const auto pid = static_cast<unsigned long long>(getpid());
        // Time and process id fill 8 bytes each. Their byte order does not matter, because IV1 is
        // stored in the file and the reader never has to rebuild it.
        std::memcpy(seed, &now, sizeof now);
        std::memcpy(seed + 8, &pid, sizeof pid);
        ok = randomPiece(random, seed, sizeof seed, iv1);
    }
    std::fclose(random);
    if (!ok) {
        OPENSSL_cleanse(secret, sizeof secret);
        return -1;
    }

    // The fourth byte is the version. The fifth carries the modulo in version 0 only; here the
    // header goes out before the plaintext has been read, so the modulo goes into the trailer.
    const unsigned char header[5] = {'A', 'E', 'S', 2, 0};
    const unsigned char emptyExtension[kEmptyExtensionLength] = {};
    // Extensions are length-prefixed and end with a length of 0. The parts take 5, 2 + 25, 2 + 128
    // and 2 bytes, so IV1 starts at offset 164.
    ok = writeAll(out, header, sizeof header) && writeLength(out, kCreatorExtensionLength)
         && writeAll(out, kCreatorExtension, kCreatorExtensionLength)
         && writeLength(out, kEmptyExtensionLength)
         && writeAll(out, emptyExtension, sizeof emptyExtension) && writeLength(out, 0)
         && writeAll(out, iv1, sizeof iv1);

    unsigned char key1[kDigest];
    // IV1 acts as the salt: the same passphrase gives a different key1 when IV1 differs.
    deriveKey(iv1, passphrase, passLen, key1);
    aes_context aes1;
    aes_context aes2;
    // Both pointers lead into `secret`, so the one cleanse at the end wipes IV2 and key2 together.
    unsigned char* iv2 = secret;
    unsigned char* key2 = secret + kBlock;
    if (ok && (aes_set_key(&aes1, key1, 256) != 0 || aes_set_key(&aes2, key2, 256) != 0)) {
        printError("Error: could not set up the cipher\n");
        ok = false;
    }

    if (ok) {
        // The 48 secret bytes, CBC from IV1 under key1, then their HMAC under key1.
        unsigned char sealed[48];
        // Points at the previous ciphertext block, starting with IV1. No copy is needed because
        // `sealed` keeps all three blocks.
        const unsigned char* chain = iv1;
        for (std::size_t offset = 0; offset < sizeof sealed; offset += kBlock) {
            unsigned char block[kBlock];
            std::memcpy(block, secret + offset, kBlock);
            xorBlock(block, chain);
            aes_encrypt(&aes1, block, sealed + offset);
            chain = sealed + offset;
        }
        HmacSha256 hmac1(key1);
        // The code covers the sealed bytes, not the secret, so the reader can reject a wrong
        // passphrase before deciphering anything.
        hmac1.update(sealed, sizeof sealed);
        unsigned char code[kDigest];
        ok = hmac1.finish(code) && writeAll(out, sealed, sizeof sealed) && writeAll(out, code, sizeof code);
    }

    if (ok) {
        HmacSha256 hmac2(key2);
        // A copy this time: each round overwrites it with the new ciphertext block, which is then
        // hashed, written and mixed into the next block.
        unsigned char chain[kBlock];
        std::memcpy(chain, iv2, kBlock);
        int lastRead = 0;
        for (;;) {
            unsigned char block[kBlock] = {};  // a short last block is padded with zeros
            const int got = source(state, block);
            if (got < 0) {
                printSystemError("Error reading input file:");
                ok = false;
                break;
            }
            if (got == 0)
                break;
            // Set only after the end check, so the final read of 0 does not replace the size of
            // the last real block.
            lastRead = got;
            xorBlock(block, chain);
            aes_encrypt(&aes2, block, chain);
            hmac2.update(chain, kBlock);
            if (!writeAll(out, chain, kBlock)) {
                ok = false;
                break;
            }
        }
        unsigned char code[kDigest];
        // 40 bytes of input end with a read of 8 and give 8; 48 bytes end with a full block and
        // give 0. Empty input also gives 0, with no ciphertext before it.
        const unsigned char modulo = static_cast<unsigned char>(lastRead % kBlock);
        ok = ok && hmac2.finish(code) && writeAll(out, &modulo, 1) && writeAll(out, code, sizeof code);
    }

    // Reached after failures too, because the steps above clear `ok` instead of returning.
    OPENSSL_cleanse(secret, sizeof secret);
    OPENSSL_cleanse(key1, sizeof key1);
    return ok ? 0 : -1;
}

// ---------------------------------------------------------------- reading

// Reads exactly `size` bytes; on a short read prints the "too short" text at
// the end of the file, or `what` with the system's reason on a read error.
bool readExact(FILE* in, void* data, std::size_t size, const char* what)
{
    if (std::fread(data, 1, size, in) == size)
        return true;
    if (std::ferror(in))
        printSystemError(what);
    else
        printError("Error: Input file is too short.\n");
    return false;
}

bool readRest(FILE* in, std::vector<unsigned char>& rest)
{
    unsigned char chunk[4096];
    for (;;) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, in);
        rest.insert(rest.end(), chunk, chunk + got);
        // A short chunk is the end of the file or an error. With exactly 8192 bytes left, the
        // reads give 4096, 4096 and 0.
        if (got < sizeof chunk) {
            if (std::ferror(in)) {
                printSystemError("Error reading input file:");
                return false;
            }
            return true;
        }
    }
}

// Wipes a buffer when the scope ends, so the early returns in `decrypt_streamTobuffer` need no
// cleanup of their own. It does not own the buffer, which must outlive it.
struct Cleanser {
    unsigned char* data;
    std::size_t size;
    ~Cleanser() { OPENSSL_cleanse(data, size); }
};

}  // namespace

// Converts UTF-8 to UTF-16LE and returns the number of bytes written, or -1. `out` must hold
// `maxChars` * 2 bytes and gets no terminator. A character outside the Basic Multilingual Plane
// takes 4 bytes and so counts as two of `maxChars`.
int passwd_to_utf16(const char* in, int len, int maxChars, char* out)
{
    // `iconv_open` takes the target encoding first, then the source.
    iconv_t converter = iconv_open("UTF-16LE", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        std::perror("Error in iconv_open");
        return -1;
    }
    char* input = const_cast<char*>(in);
    std::size_t inputLeft = len > 0 ? static_cast<std::size_t>(len) : 0;
    char* output = out;
    const std::size_t capacity = maxChars > 0 ? static_cast<std::size_t>(maxChars) * 2 : 0;
    std::size_t outputLeft = capacity;
    int result = 0;
    if (iconv(converter, &input, &inputLeft, &output, &outputLeft) == static_cast<std::size_t>(-1)) {
        // E2BIG means that the output space ran out. Invalid input (EILSEQ) and a sequence cut off
        // at the end (EINVAL) share the other message.
        if (errno == E2BIG)
            printError("Error: password too long\n");
        else
            printError("Error: Invalid or incomplete multibyte sequence\n");
        result = -1;
    } else {
        // With `maxChars` 32, "abc" leaves 58 of 64 bytes, so the result is 6.
        result = static_cast<int>(capacity - outputLeft);
    }
    iconv_close(converter);
    return result;
}

int encrypt_stream(FILE* in, FILE* out, const unsigned char* passphrase, int passLen)
{
    // Checked here because `encryptFrom` sees the stream only as an opaque `state` pointer.
    if (in == nullptr) {
        printError("Error: no input file\n");
        return -1;
    }
    return encryptFrom(readFileBlock, in, out, passphrase, passLen);
}

int encrypt_buffer(const unsigned char* data, std::size_t size, FILE* out,
                   const unsigned char* passphrase, int passLen)
{
    // Null data counts as empty input whatever `size` says, which gives a container without
    // ciphertext.
    MemorySource source{data, data != nullptr ? size : 0, 0};
    return encryptFrom(readMemoryBlock, &source, out, passphrase, passLen);
}

// Returns the plaintext in a buffer the caller releases with `free`, or null on failure. A zero
// byte follows the data, but the data may hold zeros itself, so take the size from `length`. Empty
// plaintext gives a non-null buffer and length 0.
char* decrypt_streamTobuffer(FILE* in, const unsigned char* passphrase, int passLen, std::size_t* length)
{
    if (length != nullptr)
        *length = 0;
    if (in == nullptr || passphrase == nullptr || passLen < 0) {
        printError("Error: no input file or passphrase\n");
        return nullptr;
    }

    unsigned char header[5];
    if (!readExact(in, header, sizeof header, "Error reading the file header:"))
        return nullptr;
    if (std::memcmp(header, "AES", 3) != 0) {
        std::fprintf(stderr, "Error: Bad file header (not aescrypt file or is corrupted? [%x, %x, %x])\n",
                     header[0], header[1], header[2]);
        return nullptr;
    }
    const int version = header[3];
    if (version > 2) {
        std::fprintf(stderr, "Error: Unsupported AES file version: %d\n", version);
        return nullptr;
    }

    if (version == 2) {
        for (;;) {
            unsigned char lengthBytes[2];
            if (!readExact(in, lengthBytes, 2, "Error reading the file extensions:"))
                return nullptr;
            std::size_t extension = (static_cast<std::size_t>(lengthBytes[0]) << 8) | lengthBytes[1];
            if (extension == 0)
                break;
            // Extensions are read and dropped, not seeked over, so `in` may be a pipe. A length of
            // 600 is skipped as 256, 256 and 88.
            unsigned char skipped[256];
            while (extension > 0) {
                const std::size_t take = extension < sizeof skipped ? extension : sizeof skipped;
                if (!readExact(in, skipped, take, "Error reading the file extensions:"))
                    return nullptr;
                extension -= take;
            }
        }
    }

    unsigned char iv1[kBlock];
    if (!readExact(in, iv1, sizeof iv1, "Error reading the initialization vector:"))
        return nullptr;
    unsigned char key1[kDigest];
    // Declared before the key is derived, so each return from here on wipes it.
    Cleanser key1Guard{key1, sizeof key1};
    deriveKey(iv1, passphrase, passLen, key1);

    aes_context aes;
    unsigned char iv[kBlock];
    unsigned char secret[48];
    Cleanser secretGuard{secret, sizeof secret};
    if (version >= 1) {
        unsigned char sealed[48];
        unsigned char stored[kDigest];
        if (!readExact(in, sealed, sizeof sealed, "Error reading input file IV and key:")
            || !readExact(in, stored, sizeof stored, "Error reading input file digest:"))
            return nullptr;
        HmacSha256 hmac1(key1);
        hmac1.update(sealed, sizeof sealed);
        unsigned char code[kDigest];
        // A wrong passphrase derives another key1 and fails here just as changed bytes do, hence
        // the message naming both. `CRYPTO_memcmp` takes the same time wherever the first
        // difference lies.
        if (!hmac1.finish(code) || CRYPTO_memcmp(code, stored, kDigest) != 0) {
            printError("Error: Message has been altered or password is incorrect\n");
            return nullptr;
        }
        if (aes_set_key(&aes, key1, 256) != 0) {
            printError("Error: could not set up the cipher\n");
            return nullptr;
        }
        const unsigned char* chain = iv1;
        for (std::size_t offset = 0; offset < sizeof sealed; offset += kBlock) {
            // Deciphers into a separate buffer because the untouched sealed block is needed to
            // unchain the next one.
            aes_decrypt(&aes, sealed + offset, secret + offset);
            xorBlock(secret + offset, chain);
            chain = sealed + offset;
        }
        std::memcpy(iv, secret, kBlock);
        // Replaces key1 in the same context; it is not needed once the secret is open.
        if (aes_set_key(&aes, secret + kBlock, 256) != 0) {
            printError("Error: could not set up the cipher\n");
            return nullptr;
        }
    } else {
        std::memcpy(iv, iv1, kBlock);
        // Version 0 has no sealed secret. Placing key1 where the unsealed data key would be lets
        // `dataKey` point to the same spot for every version.
        std::memcpy(secret + kBlock, key1, kDigest);
        if (aes_set_key(&aes, key1, 256) != 0) {
            printError("Error: could not set up the cipher\n");
            return nullptr;
        }
    }
    const unsigned char* dataKey = secret + kBlock;

    // The ciphertext runs up to the trailer, whose size is fixed by the version.
    std::vector<unsigned char> rest;
    if (!readRest(in, rest))
        return nullptr;
    const std::size_t trailer = version == 0 ? kTrailerVersion0 : kTrailerWithModulo;
    if (rest.size() < trailer) {
        printError("Error: Input file is too short.\n");
        return nullptr;
    }
    // Cannot wrap, thanks to the check above. For 40 bytes of plaintext in version 2, `rest` holds
    // 48 + 33 = 81 bytes, which leaves 48.
    const std::size_t cipherSize = rest.size() - trailer;
    if (cipherSize % kBlock != 0) {
        std::fprintf(stderr, "Error: Input file is corrupt (%d:%d).\n", version == 0 ? 3 : 1,
                     static_cast<int>(cipherSize % kBlock));
        return nullptr;
    }
    // Version 0 keeps the modulo in the low four bits of the fifth header byte, so it stays below
    // 16. Later versions use a whole byte, which needs the range check below.
    const unsigned int modulo = version == 0 ? (header[4] & 0x0Fu) : rest[cipherSize];
    if (modulo >= kBlock || (cipherSize == 0 && modulo != 0)) {
        printError("Error: Input file is corrupt (2).\n");
        return nullptr;
    }
    const unsigned char* storedCode = rest.data() + cipherSize + (version == 0 ? 0 : 1);

    HmacSha256 hmac(dataKey);
    hmac.update(rest.data(), cipherSize);
    unsigned char code[kDigest];
    // The whole ciphertext is checked before any of it is deciphered, so altered data never
    // reaches the caller as plaintext.
    if (!hmac.finish(code) || CRYPTO_memcmp(code, storedCode, kDigest) != 0) {
        // In version 0 this is the first test of the passphrase, so a wrong one is still possible.
        // In later versions the passphrase has already passed the first HMAC.
        printError(version == 0 ? "Error: Message has been altered or password is incorrect\n"
                                : "Error: Message has been altered and should not be trusted\n");
        return nullptr;
    }

    // The modulo is the number of real bytes in the last block, and 0 means a full one: 48 with
    // modulo 8 gives 48 - 8 = 40, while 48 with modulo 0 stays 48.
    const std::size_t plainSize = cipherSize == 0 ? 0 : cipherSize - (modulo == 0 ? 0 : kBlock - modulo);
    // The extra byte holds the terminator after a full last block, and it keeps an empty plaintext
    // from asking `malloc` for 0 bytes, which may return null.
    auto* plain = static_cast<unsigned char*>(std::malloc(cipherSize + 1));
    if (plain == nullptr) {
        printError("Error: out of memory\n");
        return nullptr;
    }
    const unsigned char* chain = iv;
    for (std::size_t offset = 0; offset < cipherSize; offset += kBlock) {
        aes_decrypt(&aes, rest.data() + offset, plain + offset);
        xorBlock(plain + offset, chain);
        chain = rest.data() + offset;
    }
    plain[plainSize] = 0;
    if (length != nullptr)
        *length = plainSize;
    return reinterpret_cast<char*>(plain);
}
