#pragma once
#include "Command.h"

// Where a script's screenshot may be written: a .png file in a folder that exists, named
// without control bytes. Checked before anything runs, so a bad line changes nothing.
class ScreenshotTarget {
public:
    // Throws ScriptError naming the command's line when the path cannot be written to.
    static void check(const Command& command);
};
