/*
 * Runs single blocks through two libcrypto ECB contexts, one per direction. A successful
 * `aes_set_key` has to come first: the block calls report no failure and give a zeroed block
 * instead.
 */
#include "Common/aescrypt/aes.h"

#include <openssl/evp.h>

#include <cstring>

namespace {

const EVP_CIPHER* cipherForBits(int keyBits)
{
    switch (keyBits) {
    case 128:
        return EVP_aes_128_ecb();
    case 192:
        return EVP_aes_192_ecb();
    case 256:
        return EVP_aes_256_ecb();
    default:
        return nullptr;
    }
}

void freeContexts(aes_context* ctx)
{
    // `EVP_CIPHER_CTX_free` accepts null, so a context that was never keyed or only half set up
    // can pass through here.
    EVP_CIPHER_CTX_free(ctx->enc);
    EVP_CIPHER_CTX_free(ctx->dec);
    ctx->enc = nullptr;
    ctx->dec = nullptr;
}

// One block through an ECB context with padding off: exactly 16 bytes out.
void runBlock(EVP_CIPHER_CTX* cipher, const unsigned char in[16], unsigned char out[16])
{
    if (cipher == nullptr) {
        std::memset(out, 0, 16);
        return;
    }
    // `out` is written only after the cipher has finished with `in`, even when both are one
    // buffer.
    unsigned char block[16];
    int written = 0;
    if (EVP_CipherUpdate(cipher, block, &written, in, 16) != 1 || written != 16) {
        std::memset(out, 0, 16);
        return;
    }
    std::memcpy(out, block, 16);
}

}  // namespace

aes_context::~aes_context()
{
    freeContexts(this);
}

int aes_set_key(aes_context* ctx, const unsigned char* key, int keyBits)
{
    const EVP_CIPHER* cipher = cipherForBits(keyBits);
    if (ctx == nullptr || key == nullptr || cipher == nullptr)
        return 1;
    // Lets one context be keyed again, as `decrypt_streamTobuffer` does, without leaking the
    // earlier pair.
    freeContexts(ctx);
    ctx->enc = EVP_CIPHER_CTX_new();
    ctx->dec = EVP_CIPHER_CTX_new();
    if (ctx->enc == nullptr || ctx->dec == nullptr
        || EVP_EncryptInit_ex(ctx->enc, cipher, nullptr, key, nullptr) != 1
        || EVP_DecryptInit_ex(ctx->dec, cipher, nullptr, key, nullptr) != 1) {
        freeContexts(ctx);
        return 1;
    }
    // With padding on, the decrypting context would hold back its block and `runBlock` would see 0
    // bytes written, not 16.
    EVP_CIPHER_CTX_set_padding(ctx->enc, 0);
    EVP_CIPHER_CTX_set_padding(ctx->dec, 0);
    return 0;
}

void aes_encrypt(aes_context* ctx, const unsigned char in[16], unsigned char out[16])
{
    runBlock(ctx->enc, in, out);
}

void aes_decrypt(aes_context* ctx, const unsigned char in[16], unsigned char out[16])
{
    runBlock(ctx->dec, in, out);
}
