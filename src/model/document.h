#pragma once
// The one Configuration being edited, with the editing context and the
// file bookkeeping that go with it.

#include <string>

#include "configuration.h"

namespace zenod {

// Set by clicks on the grids, read by dialogs and row commands. Not saved.
struct EditingContext {
    int currentProgram = 3;  // program 4 is shown at start
    int currentStep = 0;
    int currentDirection = 0;
};

struct Document {
    Configuration config = Configuration::startValues();
    EditingContext context;
    bool modified = false;    // unsaved changes
    std::string currentFile;  // the project file last opened or saved (UTF-8 path)
};

}  // namespace zenod
