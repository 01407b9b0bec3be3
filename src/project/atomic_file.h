#pragma once
// Whole-file reads and writes. A write never leaves a half-written target:
// the bytes go to a temporary file beside it, are flushed to the disk, and
// only then take the target's place in one rename.

#include <cstddef>
#include <filesystem>
#include <optional>

#include "project_format.h"

namespace zenod {

enum class FileWriteStatus {
    Ok,
    CannotCreate,    // no temporary file could be made beside the target, or the
                     // target exists but is not a regular file
    WriteFailed,     // writing, flushing or closing the temporary file failed
    ReplaceFailed,   // the temporary file could not take the target's place
};

// Writes `bytes` to `target` atomically. On any failure the target is left
// exactly as it was and the temporary file is removed. An existing target
// keeps its permission bits; a symbolic link is followed, so the file it
// names is replaced and the link stays.
FileWriteStatus writeFileAtomically(const std::filesystem::path& target, ByteView bytes);

enum class FileReadStatus { Ok, CannotOpen, TooLarge };

struct FileContents {
    FileReadStatus status = FileReadStatus::CannotOpen;
    Bytes bytes;
};

// Reads a whole regular file of at most `maxBytes` bytes. Directories,
// devices, missing and unreadable paths are CannotOpen.
FileContents readWholeFile(const std::filesystem::path& path, std::size_t maxBytes);

namespace detail {
// Writes every byte to an open descriptor, then flushes it to the device.
// False on any failure (a full device, an I/O error). Exposed for tests.
bool writeAllAndSync(int fd, ByteView bytes);
}  // namespace detail

}  // namespace zenod
