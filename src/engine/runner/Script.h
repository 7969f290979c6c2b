// Frostpath engine: the timed input script of headless runs. One command a line, '#' starts a
// comment, a token with spaces is written in double quotes. Positions are pixels of a 1920x1080
// screen with the origin at the top left, as a person reads a screenshot.
//
//   wait SECONDS            key down NAME         key up NAME
//   mouse move DX DY        mouse down left|right|middle      mouse up left|right|middle
//   mouse wheel DY          touch down ID X Y     touch move ID X Y     touch up ID X Y
//   click PATH              drag PATH PATH        dump FILE             quit
//   focus lost|gained       language NAME
//
// The whole file is checked before the run starts, so a typo on the last line does not cost a
// long run; every faulty line is reported as "FILE:LINE: message".
#pragma once

#include "engine/core/Enum.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fp {

enum class ScriptOp {
    Wait, KeyDown, KeyUp, MouseMove, MouseDown, MouseUp, MouseWheel,
    TouchDown, TouchMove, TouchUp, Click, Drag, Dump, Quit, FocusLost, FocusGained, Language
};

struct ScriptCommand {
    ScriptOp op = ScriptOp::Quit;
    int line = 0;
    // Names, paths and files, in the order written.
    std::vector<std::string> text;
    // Seconds, deltas, finger id and positions, in the order written.
    std::vector<float> numbers;
    // The mouse button of mouse down/up: 0 left, 1 right, 2 middle.
    int button = 0;
};

struct Script {
    std::string source; // file name, for messages
    std::vector<ScriptCommand> commands;
    std::vector<std::string> errors; // "FILE:LINE: message", in line order

    bool Ok() const { return errors.empty(); }
    // "FILE:LINE" of a command, for run-time messages.
    std::string Where(const ScriptCommand& c) const { return source + ":" + std::to_string(c.line); }
};

// A script is typed by a person: past these it is a mistake (or not a script at all).
inline constexpr std::size_t kMaxScriptBytes = 1 << 20;
inline constexpr std::size_t kMaxScriptLine = 4096;
inline constexpr float kMaxScriptWait = 1e6f; // seconds, like --seconds

Script ParseScript(std::string_view text, std::string_view sourceName);
// A file that cannot be read, is not a regular file or is larger than kMaxScriptBytes gives one
// error naming it.
Script LoadScript(const std::filesystem::path& file);

// The line split into tokens: blanks separate, double quotes group (with \" and \\ inside), and a
// '#' at the start of a token ends the line. Nothing when a quote is left open.
std::optional<std::vector<std::string>> TokenizeScriptLine(std::string_view line);

} // namespace fp

FP_ENUM_NAMES(fp::ScriptOp, Wait, KeyDown, KeyUp, MouseMove, MouseDown, MouseUp, MouseWheel, TouchDown, TouchMove,
              TouchUp, Click, Drag, Dump, Quit, FocusLost, FocusGained, Language)
