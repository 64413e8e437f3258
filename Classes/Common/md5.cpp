/*
 * Computes MD5 through libcrypto. A context accepts input from construction on, and finishing
 * starts it again, so one object can hash several messages in turn. GetMD5Code runs the whole
 * sequence on a local context and spells the digest as text.
 */
#include "Common/md5.h"

#include <openssl/evp.h>

#include <cstring>

MD5_CTX2::MD5_CTX2()
    : md(EVP_MD_CTX_new())
{
    if (md != nullptr)
        EVP_DigestInit_ex(md, EVP_md5(), nullptr);
}

MD5_CTX2::~MD5_CTX2()
{
    EVP_MD_CTX_free(md);
}

void MD5_Update2(MD5_CTX2* context, const unsigned char* input, std::size_t len)
{
    if (context->md != nullptr && input != nullptr && len > 0)
        EVP_DigestUpdate(context->md, input, len);
}

void MD5_Final2(MD5_CTX2* context, unsigned char digest[16])
{
    unsigned int size = 0;
    if (context->md == nullptr || EVP_DigestFinal_ex(context->md, digest, &size) != 1 || size != 16)
        std::memset(digest, 0, 16);
    if (context->md != nullptr)
        EVP_DigestInit_ex(context->md, EVP_md5(), nullptr);
}

void GetMD5Code(const void* data, int len, char* out)
{
    MD5_CTX2 context;
    // Cast directly, a negative len would become a huge size_t.
    MD5_Update2(&context, static_cast<const unsigned char*>(data), len > 0 ? static_cast<std::size_t>(len) : 0);
    unsigned char digest[16];
    MD5_Final2(&context, digest);
    static const char kHex[] = "0123456789abcdef";
    for (int i = 0; i < 16; ++i) {
        // The high half comes first: 0x3A gives '3', then 'a'.
        out[i * 2] = kHex[digest[i] >> 4];
        out[i * 2 + 1] = kHex[digest[i] & 0x0F];
    }
    out[32] = '\0';
}
