#pragma once
// The MD5 digest (RFC 1321). Only for the account service's request
// signature; it is no protection of anything by itself.

#include <string>
#include <string_view>

namespace engine {

// 32 lowercase hexadecimal digits of the digest of the bytes.
std::string md5Hex(std::string_view bytes);

}  // namespace engine
