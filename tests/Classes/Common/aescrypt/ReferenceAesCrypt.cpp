/*
 * Writes and reads whole AES Crypt files in memory. Both directions stretch the passphrase with
 * the first IV into a key. In version 0 that key encrypts the text itself; in versions 1 and 2 it
 * seals a second IV and key, which then encrypt the text. Each encrypted part is followed by an
 * HMAC-SHA256 made with the key that encrypted it, and decrypt checks that code before it
 * deciphers the part. Any failed check makes decrypt return nothing.
 */
#include "ReferenceAesCrypt.h"

#include <nettle/aes.h>
#include <nettle/cbc.h>
#include <nettle/hmac.h>
#include <nettle/memops.h>
#include <nettle/sha2.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace reference_aescrypt {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes toBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// Starts from the 16 IV bytes followed by 16 zero bytes, then replaces the digest 8192 times with
// SHA-256 of the digest and the passphrase. sha256_update has consumed the old digest before
// sha256_digest overwrites it, so one buffer serves for both.
Bytes stretchKey(const uint8_t* iv, const std::string& passphrase)
{
    uint8_t digest[SHA256_DIGEST_SIZE] = {};
    std::memcpy(digest, iv, 16);
    for (int i = 0; i < 8192; ++i) {
        sha256_ctx sha;
        sha256_init(&sha);
        sha256_update(&sha, sizeof digest, digest);
        sha256_update(&sha, passphrase.size(), reinterpret_cast<const uint8_t*>(passphrase.data()));
        sha256_digest(&sha, sizeof digest, digest);
    }
    return Bytes(digest, digest + sizeof digest);
}

Bytes hmac(const Bytes& key, const uint8_t* data, size_t size)
{
    hmac_sha256_ctx ctx;
    hmac_sha256_set_key(&ctx, key.size(), key.data());
    hmac_sha256_update(&ctx, size, data);
    Bytes out(SHA256_DIGEST_SIZE);
    hmac_sha256_digest(&ctx, out.size(), out.data());
    return out;
}

Bytes cbcEncrypt(const Bytes& key, const uint8_t* iv, const Bytes& plain)
{
    aes256_ctx aes;
    aes256_set_encrypt_key(&aes, key.data());
    // nettle updates the IV in place as it chains blocks, so it works on a copy and the caller's
    // IV stays usable. The data size must be a multiple of 16.
    uint8_t chain[16];
    std::memcpy(chain, iv, 16);
    Bytes out(plain.size());
    cbc_encrypt(&aes, reinterpret_cast<nettle_cipher_func*>(aes256_encrypt), 16, chain, plain.size(),
                out.data(), plain.data());
    return out;
}

Bytes cbcDecrypt(const Bytes& key, const uint8_t* iv, const uint8_t* cipher, size_t size)
{
    aes256_ctx aes;
    aes256_set_decrypt_key(&aes, key.data());
    uint8_t chain[16];
    std::memcpy(chain, iv, 16);
    Bytes out(size);
    cbc_decrypt(&aes, reinterpret_cast<nettle_cipher_func*>(aes256_decrypt), 16, chain, size, out.data(),
                cipher);
    return out;
}

void append(Bytes& out, const Bytes& more)
{
    out.insert(out.end(), more.begin(), more.end());
}

void appendU16(Bytes& out, size_t value)
{
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

}  // namespace

std::string encrypt(const std::string& plain, const std::string& passphrase, int version, const Secrets& secrets)
{
    Bytes padded = toBytes(plain);
    const size_t modulo = plain.size() % 16;
    // Rounds up to whole blocks: 17 bytes become 32 with modulo 1, while 0 and 16 stay as they are
    // with modulo 0. The fill value is free, because decrypt cuts the padding off by modulo
    // without looking at it.
    padded.resize((plain.size() + 15) / 16 * 16, 0xA5);

    Bytes out = {'A', 'E', 'S', static_cast<uint8_t>(version),
                 static_cast<uint8_t>(version == 0 ? modulo : 0)};
    if (version == 2) {
        // The explicit count keeps the NUL in the middle, where a plain C string would end. It
        // also takes in the literal's closing NUL: 10 + 1 + 13 + 1 = 25.
        const std::string creator("CREATED_BY\0reference 1.0", 25);
        appendU16(out, creator.size());
        append(out, toBytes(creator));
        appendU16(out, 0);
    }
    out.insert(out.end(), secrets.iv1, secrets.iv1 + 16);
    const Bytes key1 = stretchKey(secrets.iv1, passphrase);
    if (version == 0) {
        const Bytes cipher = cbcEncrypt(key1, secrets.iv1, padded);
        append(out, cipher);
        append(out, hmac(key1, cipher.data(), cipher.size()));
        return std::string(out.begin(), out.end());
    }
    Bytes inner(secrets.iv2, secrets.iv2 + 16);
    inner.insert(inner.end(), secrets.key2, secrets.key2 + 32);
    const Bytes sealed = cbcEncrypt(key1, secrets.iv1, inner);
    append(out, sealed);
    append(out, hmac(key1, sealed.data(), sealed.size()));
    const Bytes key2(secrets.key2, secrets.key2 + 32);
    const Bytes cipher = cbcEncrypt(key2, secrets.iv2, padded);
    append(out, cipher);
    out.push_back(static_cast<uint8_t>(modulo));
    append(out, hmac(key2, cipher.data(), cipher.size()));
    return std::string(out.begin(), out.end());
}

std::optional<std::string> decrypt(const std::string& file, const std::string& passphrase)
{
    const Bytes data = toBytes(file);
    size_t at = 0;
    // The subtraction cannot wrap, because at moves forward only over bytes that a have() call has
    // already confirmed.
    auto have = [&](size_t n) { return data.size() - at >= n; };
    if (!have(5) || std::memcmp(data.data(), "AES", 3) != 0 || data[3] > 2)
        return std::nullopt;
    const int version = data[3];
    const uint8_t reserved = data[4];
    at = 5;
    if (version == 2) {
        for (;;) {
            if (!have(2))
                return std::nullopt;
            const size_t length = (size_t{data[at]} << 8) | data[at + 1];
            at += 2;
            if (length == 0)
                break;
            if (!have(length))
                return std::nullopt;
            at += length;
        }
    }
    if (!have(16))
        return std::nullopt;
    const uint8_t* iv1 = data.data() + at;
    at += 16;
    const Bytes key1 = stretchKey(iv1, passphrase);

    Bytes key = key1;
    Bytes iv(iv1, iv1 + 16);
    if (version >= 1) {
        if (!have(80))
            return std::nullopt;
        const Bytes code = hmac(key1, data.data() + at, 48);
        // memeql_sec returns nonzero when the bytes are equal, the reverse of memcmp.
        if (!memeql_sec(code.data(), data.data() + at + 48, 32))
            return std::nullopt;
        const Bytes inner = cbcDecrypt(key1, iv1, data.data() + at, 48);
        iv.assign(inner.begin(), inner.begin() + 16);
        key.assign(inner.begin() + 16, inner.end());
        at += 80;
    }
    // The 32-byte code ends the file; from version 1 on, the modulo byte stands before it. What
    // lies between at and the trailer must be whole blocks.
    const size_t trailer = version == 0 ? 32 : 33;
    if (!have(trailer) || (data.size() - at - trailer) % 16 != 0)
        return std::nullopt;
    const size_t cipherSize = data.size() - at - trailer;
    const size_t modulo = version == 0 ? (reserved & 0x0F) : data[at + cipherSize];
    // Modulo with no ciphertext has to be refused here, or the resize below would compute 0 - (16
    // - modulo) and wrap to a huge size.
    if (modulo > 15 || (cipherSize == 0 && modulo != 0))
        return std::nullopt;
    const uint8_t* stored = data.data() + at + cipherSize + (version == 0 ? 0 : 1);
    const Bytes code = hmac(key, data.data() + at, cipherSize);
    if (!memeql_sec(code.data(), stored, 32))
        return std::nullopt;
    Bytes plain = cbcDecrypt(key, iv.data(), data.data() + at, cipherSize);
    // With 32 deciphered bytes and modulo 1, 15 are dropped and 17 remain. Modulo 0 means the last
    // block is full.
    if (modulo != 0)
        plain.resize(plain.size() - (16 - modulo));
    return std::string(plain.begin(), plain.end());
}

}  // namespace reference_aescrypt
