/*
 * Throws on the first test a screenshot command fails, taking control bytes, then the folder, then
 * the extension, and creates nothing itself.
 */
#include "ScreenshotTarget.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "ScriptError.h"
#include "ScriptParser.h"

void ScreenshotTarget::check(const Command& command) {
    if (ScriptParser::firstControlByte(command.path) != std::string::npos)
        throw ScriptError(command.line, "\"" + ScriptParser::printable(command.path) + "\" holds a control byte");
    const std::filesystem::path target(command.path);
    const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : ".";
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec))
        throw ScriptError(command.line, "no folder " + dir.string() + " for the screenshot");
    // The match is exact: shot.PNG is refused, and so is a file named just .png, whose extension
    // is empty.
    if (target.extension() != ".png")
        throw ScriptError(command.line, "a screenshot is written as a .png file: " + command.path);
}
