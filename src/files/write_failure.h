#pragma once
// Why a file could not be written, found out after the fact from what the
// disk shows now, so that a message can name the cause the user can mend.

#include <cstddef>
#include <filesystem>

#include "files/file_io.h"

namespace zenod {

enum class WriteFailureCause {
    Unknown,
    FolderMissing,      // the folder the file should go into does not exist
    TargetIsFolder,     // the name is that of a folder
    TargetReadOnly,     // the file exists and may not be written
    FolderNotWritable,  // no new file can be made in the folder
    DiskFull,           // the disk has less room than the bytes need
    WriteError,         // writing or flushing failed for another reason
    ReplaceFailed,      // the new file could not take the old one's place (held open elsewhere)
};

// The likeliest cause of a failed write of `bytes` bytes to `target` that
// ended with `status`.
WriteFailureCause diagnoseWriteFailure(const std::filesystem::path& target, FileWriteStatus status, std::size_t bytes);

}  // namespace zenod
