#pragma once
// The single-instance guard: one running copy of the configurator per user.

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
