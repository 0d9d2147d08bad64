/*
 * Hashes the bytes with OpenSSL and spells the digest out in hexadecimal. If any step fails it
 * logs an error and returns an empty string, which no successful call does.
 */
#include "engine/sys/Md5.h"

#include <memory>

#include <openssl/evp.h>

#include "engine/sys/Log.h"

namespace engine {

std::string md5Hex(std::string_view bytes) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), digest, &len) != 1 || len != 16) {
        // Only a crypto library without MD5 (a FIPS-only build) gets here.
        log::error("MD5 is not available from the crypto library");
        return {};
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(32);
    // The high half of each byte comes first: 0x3F gives "3" then "f", so 16 bytes fill the 32
    // reserved characters.
    for (unsigned int i = 0; i < len; ++i) {
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 0xF]);
    }
    return out;
}

}  // namespace engine
