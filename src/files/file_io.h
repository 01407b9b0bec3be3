#pragma once
// Whole-file reads and writes. A write never leaves a half-written target:
// the bytes go to a temporary file beside it, are flushed to the disk, and
// only then take the target's place in one rename. Several files written
// as one set (FileSetWrite) take their places only when all are written.
//
// Temporary files are named ".zenod-XXXXXXXX.tmp" (eight hex digits). The
// process writing one holds an advisory lock (flock) on it from its creation
// until it has taken its target's place or been removed; the system drops
// the lock when the process ends, however it ends. A temporary file or
// folder that nobody holds locked was left by a process that is gone, and
// the next write in that folder removes it (removeStaleTemporaries). On
// Windows, where a file open in another process cannot be deleted, the
// open file itself keeps it from being removed.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "model/bytes.h"

namespace zenod {

enum class FileWriteStatus {
    Ok,
    CannotCreate,    // no temporary file could be made beside the target, or the
                     // target exists but is not a regular file this process may
                     // write (see canReplace)
    WriteFailed,     // writing or flushing the temporary file failed
    ReplaceFailed,   // the temporary file could not take the target's place
};

// Writes `bytes` to `target` atomically. On any failure the target is left
// exactly as it was and the temporary file is removed. An existing target
// that this process may not write, or that has no write permission bit at
// all (read-only on purpose; refused to root too), is not replaced. A
// replaced target keeps its permission bits and, where the process may
// (root), its owner and group; a symbolic link is followed, so the file it
// names is replaced and the link stays. A new target gets `newFileMode`
// exactly when one is given (it is made with no more bits than that from
// the start), otherwise 0666 less the umask; neither applies on Windows.
// Stale temporary files in the target's folder are removed first.
FileWriteStatus writeFileAtomically(const std::filesystem::path& target, ByteView bytes,
                                    std::optional<std::filesystem::perms> newFileMode = std::nullopt);

// Whether a write could replace `target` now, checked without creating or
// changing it: the target (or the file a symbolic link names) is missing or
// a regular file this process may write and that has a write permission
// bit, and a new file can be made in its folder (a temporary file is made
// there and removed at once).
bool canReplace(const std::filesystem::path& target);

// Files replaced together: each is written and flushed under a temporary
// name beside its target, and only when every one is written do they take
// their targets' places, one rename right after the other, in the order
// staged. Temporary files not moved into place are removed when the object
// goes. Targets are followed through symbolic links, refused when they may
// not be written, and keep their permission bits and owner, as with
// writeFileAtomically.
class FileSetWrite {
public:
    FileSetWrite() = default;
    ~FileSetWrite();
    FileSetWrite(const FileSetWrite&) = delete;
    FileSetWrite& operator=(const FileSetWrite&) = delete;

    // Writes the bytes of one target under a temporary name: Ok,
    // CannotCreate (also for a target that may not be written) or
    // WriteFailed (and nothing is left of that file). `newFileMode` as with
    // writeFileAtomically.
    FileWriteStatus stage(const std::filesystem::path& target, ByteView bytes,
                          std::optional<std::filesystem::perms> newFileMode = std::nullopt);

    // Moves every staged file into its target's place. Returns how many were
    // moved: all of them, unless a rename failed (the targets from that one
    // on are left as they were). Every target was checked to be replaceable
    // when it was staged, so only a change made meanwhile by someone else
    // makes a rename fail. `afterRename`, when given, is called after each
    // rename with the number of files in place so far (for tests that stop
    // a set between its renames).
    std::size_t commit(const std::function<void(std::size_t renamed)>& afterRename = {});

    // How many files are staged.
    std::size_t size() const { return staged_.size(); }

private:
    struct Staged {
        std::filesystem::path file;  // the file replaced
        std::filesystem::path temp;
        int fd = -1;
    };
    void discard(Staged& staged);

    std::vector<Staged> staged_;
};

// Removes the temporary files of writes (".zenod-XXXXXXXX.tmp") in `folder`
// that no running process holds: those left by a process that was killed
// while it wrote. Files of other users are left alone.
void removeStaleTemporaries(const std::filesystem::path& folder);

// Removes a temporary file unless a running process holds it (a write in
// progress). Only this user's own regular files are removed; a symbolic
// link never is. True when it was removed.
bool removeIfStale(const std::filesystem::path& path);

// Makes `path` an empty file that its owner alone may read and write (0600),
// whether it was there before or not, for a file that is then written
// bit by bit and holds what others must not read (a frame trace holds the
// whole configuration). False when it cannot be made. Nothing to do on
// Windows, where a file in the user's folders is the user's.
bool makeEmptyPrivateFile(const std::filesystem::path& path);

// The one conversion between paths and the text the programs keep and show
// (the Document's file, messages, reports, headings): UTF-8 on every
// platform. Never std::filesystem::path(std::string) nor path::string(),
// which mean the ANSI code page on Windows and garble a Cyrillic name.
// A path given as UTF-8 text (as the Document keeps it).
std::filesystem::path pathFromUtf8(std::string_view utf8);
// A path as UTF-8 text, as it is.
std::string utf8Of(const std::filesystem::path& path);
// A path as a message or a report shows it: UTF-8 in the platform's own
// form, backslashes on Windows.
std::string shownPath(const std::filesystem::path& path);

enum class FileReadStatus { Ok, CannotOpen, TooLarge };

// What a read does with a file longer than its limit.
enum class Oversize {
    Refuse,     // TooLarge, no bytes
    TakeFirst,  // Ok, the first `maxBytes` bytes
};

struct FileContents {
    FileReadStatus status = FileReadStatus::CannotOpen;
    Bytes bytes;
};

// Reads a whole regular file of at most `maxBytes` bytes: the one reader of
// every file the programs read whole. Directories, devices, missing and
// unreadable paths are CannotOpen; a file larger than `maxBytes` is TooLarge
// (its size is known before anything is read), or with Oversize::TakeFirst
// gives its first `maxBytes` bytes.
FileContents readWholeFile(const std::filesystem::path& path, std::size_t maxBytes,
                           Oversize oversize = Oversize::Refuse);

namespace detail {
// Writes every byte to an open descriptor, then flushes it to the device.
// False on any failure (a full device, an I/O error). Exposed for tests.
bool writeAllAndSync(int fd, ByteView bytes);
}  // namespace detail

}  // namespace zenod
