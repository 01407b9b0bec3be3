#pragma once
// The single-instance guard: one running copy of the configurator per user.
// On Linux a lock file in the user's private folder (see handOverAddress),
// opened without following links and used only when it is the user's own
// regular file that nobody else may open.

#include <memory>
#include <string>

namespace zenod {

class SingleInstanceGuard {
public:
    virtual ~SingleInstanceGuard() = default;

    // Takes the named guard. Returns nullptr when another process already
    // holds it. When the guard cannot be set up at all (no place for it),
    // the program is allowed to run: a guard that holds nothing is returned.
    static std::unique_ptr<SingleInstanceGuard> acquire(const std::string& name);
};

}  // namespace zenod
