#pragma once
// SHA-256 (FIPS 180-4) of a byte string, as 64 lower-case hex digits: what a
// companion file records of the project file it was saved with (libsodium's
// crypto_hash_sha256).

#include <string>

#include "model/bytes.h"

namespace zenod {

std::string sha256Hex(ByteView bytes);

}  // namespace zenod
