#include "sha256.h"

#include <sodium.h>

#include <array>

namespace zenod {

std::string sha256Hex(ByteView bytes)
{
    // crypto_hash_sha256 needs no sodium_init(): it uses no random numbers
    // and no CPU-specific code paths chosen at start-up.
    std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
    crypto_hash_sha256(digest.data(), bytes.data(), bytes.size());
    std::array<char, crypto_hash_sha256_BYTES * 2 + 1> hex{};
    sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
    return std::string(hex.data(), crypto_hash_sha256_BYTES * 2);
}

}  // namespace zenod
