#pragma once
// SHA-256 (FIPS 180-4) of a byte string, as 64 lower-case hex digits: what a
// companion file records of the project file it was saved with. The plain
// core links no cryptographic library (libsodium is linked only where the
// service passwords are stored), so the digest is computed here.

#include <string>

#include "model/bytes.h"

namespace zenod {

std::string sha256Hex(ByteView bytes);

}  // namespace zenod
