/*
 * Computes SHA-256 through libcrypto's EVP calls; one context carries the running state from start
 * through the updates to finish.
 */
#include "Common/aescrypt/sha256.h"

#include <openssl/evp.h>

#include <cstring>

sha256_context::~sha256_context()
{
    EVP_MD_CTX_free(md);
}

void sha256_starts(sha256_context* ctx)
{
    if (ctx->md == nullptr)
        ctx->md = EVP_MD_CTX_new();
    if (ctx->md != nullptr)
        EVP_DigestInit_ex(ctx->md, EVP_sha256(), nullptr);
}

void sha256_update(sha256_context* ctx, const unsigned char* input, std::size_t length)
{
    if (ctx->md != nullptr && length > 0)
        EVP_DigestUpdate(ctx->md, input, length);
}

void sha256_finish(sha256_context* ctx, unsigned char digest[32])
{
    unsigned int size = 0;
    // Without a context, or when libcrypto reports an error, the digest is 32 zero bytes.
    if (ctx->md == nullptr || EVP_DigestFinal_ex(ctx->md, digest, &size) != 1 || size != 32)
        std::memset(digest, 0, 32);
}
