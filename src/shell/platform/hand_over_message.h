#pragma once
// The message a second start of the configurator sends to the running one:
// a four-byte tag, the length of the path in bytes (four bytes, little-endian)
// and the project's absolute path in UTF-8. An empty path asks the running
// copy only to bring its window forward.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zenod {

inline constexpr std::string_view HandOverTag = "ZNH1";
inline constexpr std::size_t HandOverHeaderSize = 8;
// A longer path is no project path a desktop hands over.
inline constexpr std::size_t LongestHandedPath = 32 * 1024;

// The bytes of the message; nothing when the path is too long or not UTF-8.
std::optional<std::string> handOverMessage(std::string_view utf8Path);

// Reads one message from the bytes a connection delivers, as they arrive.
class HandOverReader {
public:
    enum class State { NeedMore, Complete, Damaged };

    // Takes more bytes; once Complete or Damaged, more bytes make it Damaged
    // (a peer that goes on talking is not ours).
    State append(std::string_view bytes);
    State state() const { return state_; }
    // The path of a complete message (empty: only bring the window forward).
    const std::string& path() const { return path_; }

private:
    State check();

    std::string buffer_;
    std::string path_;
    State state_ = State::NeedMore;
};

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool isValidUtf8(std::string_view bytes);

// Where the running copy listens, for this user: a socket path in the
// user's private folder on Linux, the one the single-instance lock lies in
// (the runtime folder when it is private, else "zenod-<uid>" made 0700 in
// the temporary folder, else under ~/.cache when another user holds that
// name; empty when no folder is private: nothing is handed over), a pipe
// name carrying the user's name on Windows.
std::string handOverAddress(const std::string& name);

}  // namespace zenod
