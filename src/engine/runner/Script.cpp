/*
 * Turns the text of an input script into typed commands and a list of error messages, without
 * playing anything. LoadScript reads the file under its type and size limits and passes the text
 * to ParseScript, which splits each line with TokenizeScriptLine and gives the tokens to
 * ParseLine. A faulty line adds an error and parsing goes on, so one pass reports them all.
 * ParseLine also fixes how many texts and numbers each command carries; the player indexes them
 * without checking again, so a change to a verb's shape must be made in both places.
 */
#include "engine/runner/Script.h"

#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fp {

// A blank or comment-only line gives an empty list, which is not an error; only bad quoting gives
// nothing. For example, key down "Left Shift" # run gives three tokens: key, down and Left Shift.
std::optional<std::vector<std::string>> TokenizeScriptLine(std::string_view line) {
    std::vector<std::string> tokens;
    size_t i = 0;
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (i < line.size()) {
        while (i < line.size() && blank(line[i])) ++i;
        // The '#' counts only where a token would start, so a#b stays one token and a quoted "#1"
        // keeps its sign.
        if (i >= line.size() || line[i] == '#') break;
        std::string token;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') { closed = true; break; }
                // A backslash is dropped only before a quote or another backslash. Before any
                // other character it stays in the token, so "a\"b" gives a"b while "a\nb" keeps
                // both the backslash and the n.
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) c = line[i++];
                token += c;
            }
            if (!closed) return std::nullopt;
            // "a"b is a typo, not two tokens glued together.
            if (i < line.size() && !blank(line[i])) return std::nullopt;
        } else {
            while (i < line.size() && !blank(line[i])) token += line[i++];
        }
        // A quoted "" is pushed as an empty token, so ParseLine has to test arguments for
        // emptiness as well as count them.
        tokens.push_back(std::move(token));
    }
    return tokens;
}

namespace {

// Accepts a token only when strtof consumes all of it: 1.5 passes, while 1.5x stops at the x and
// fails. The finite test is needed because strtof reads inf and nan without setting errno.
std::optional<float> Number(const std::string& s) {
    if (s.empty()) return std::nullopt;
    // The C library sets errno on a range error but does not clear it on success, so an old value
    // would make a good number fail.
    errno = 0;
    char* end = nullptr;
    const float v = std::strtof(s.c_str(), &end);
    if (errno != 0 || end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Decimal whole numbers from 0 to 1000000. The upper limit fits an int and also keeps the value
// exact as a float, which is how ParseLine stores a finger id.
std::optional<int> Integer(const std::string& s) {
    if (s.empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (errno != 0 || end != s.c_str() + s.size() || v < 0 || v > 1'000'000) return std::nullopt;
    return static_cast<int>(v);
}

// Gives an empty string when there is no token at `from`. With {key, down, Left, Shift} and from =
// 2 it gives "Left Shift", the same as the quoted form.
std::string Join(const std::vector<std::string>& t, size_t from) {
    std::string out;
    for (size_t i = from; i < t.size(); ++i) {
        if (i > from) out += ' ';
        out += t[i];
    }
    return out;
}

// One line's command, or the message that says what is wrong with it.
struct LineResult {
    std::optional<ScriptCommand> command;
    std::string error;
};

LineResult Fail(std::string message) { return {std::nullopt, std::move(message)}; }

// Reads `count` numbers from t[from...] into c.numbers; the usage text names them on failure.
bool TakeNumbers(const std::vector<std::string>& t, size_t from, size_t count, ScriptCommand& c) {
    // The count must match exactly, so "wait 1 2" fails with three tokens against 1 + 1. On a
    // later failure c.numbers may already hold some values, so callers must drop the command.
    if (t.size() != from + count) return false;
    for (size_t i = from; i < t.size(); ++i) {
        auto v = Number(t[i]);
        if (!v) return false;
        c.numbers.push_back(*v);
    }
    return true;
}

// Needs at least one token, since t[0] is read unchecked; ParseScript calls it only for lines that
// have some.
LineResult ParseLine(const std::vector<std::string>& t, int line) {
    ScriptCommand c;
    c.line = line;
    const std::string& verb = t[0];
    // A missing second token becomes an empty string, which matches no subcommand and so ends in
    // the verb's usage message.
    const std::string sub = t.size() > 1 ? t[1] : "";

    if (verb == "wait") {
        c.op = ScriptOp::Wait;
        // The order matters: numbers[0] exists only once TakeNumbers has succeeded.
        if (!TakeNumbers(t, 1, 1, c) || c.numbers[0] < 0 || c.numbers[0] > kMaxScriptWait)
            return Fail("usage: wait SECONDS (a number, 0 to 1000000)");
        return {c, {}};
    }
    if (verb == "key") {
        if (sub != "down" && sub != "up") return Fail("usage: key down NAME, key up NAME");
        c.op = sub == "down" ? ScriptOp::KeyDown : ScriptOp::KeyUp;
        // Key names may hold spaces ("Left Shift"), quoted or not.
        const std::string name = Join(t, 2);
        if (name.empty()) return Fail("usage: key " + sub + " NAME (a key name such as W, Left Shift, Escape)");
        c.text.push_back(name);
        return {c, {}};
    }
    if (verb == "mouse") {
        if (sub == "move") {
            c.op = ScriptOp::MouseMove;
            if (!TakeNumbers(t, 2, 2, c)) return Fail("usage: mouse move DX DY (pixels)");
            return {c, {}};
        }
        if (sub == "wheel") {
            c.op = ScriptOp::MouseWheel;
            if (!TakeNumbers(t, 2, 1, c)) return Fail("usage: mouse wheel DY (notches, up is positive)");
            return {c, {}};
        }
        if (sub == "down" || sub == "up") {
            c.op = sub == "down" ? ScriptOp::MouseDown : ScriptOp::MouseUp;
            // A missing or extra argument leaves b empty, which falls through to the usage message
            // below.
            const std::string b = t.size() == 3 ? t[2] : "";
            if (b == "left") c.button = 0;
            else if (b == "right") c.button = 1;
            else if (b == "middle") c.button = 2;
            else return Fail("usage: mouse " + sub + " left|right|middle");
            return {c, {}};
        }
        return Fail("usage: mouse move DX DY, mouse down|up left|right|middle, mouse wheel DY");
    }
    if (verb == "touch") {
        if (sub == "down") c.op = ScriptOp::TouchDown;
        else if (sub == "move") c.op = ScriptOp::TouchMove;
        else if (sub == "up") c.op = ScriptOp::TouchUp;
        else return Fail("usage: touch down|move|up ID X Y");
        std::optional<int> id = t.size() > 2 ? Integer(t[2]) : std::nullopt;
        if (!id || !TakeNumbers(t, 3, 2, c)) return Fail("usage: touch " + sub + " ID X Y (ID a finger number 0 or more, X Y pixels)");
        // The id goes in front of the position, in the order the player reads them: "touch down 2
        // 100 200" first gives {100, 200}, then {2, 100, 200}.
        c.numbers.insert(c.numbers.begin(), static_cast<float>(*id));
        return {c, {}};
    }
    if (verb == "click") {
        c.op = ScriptOp::Click;
        if (t.size() != 2 || t[1].empty()) return Fail("usage: click PATH (quote a path with spaces)");
        c.text.push_back(t[1]);
        return {c, {}};
    }
    if (verb == "drag") {
        c.op = ScriptOp::Drag;
        // A hold keeps the press still before it moves, as a player does to lift a stack.
        const bool hold = t.size() == 4 && TakeNumbers(t, 3, 1, c) && c.numbers[0] >= 0 && c.numbers[0] <= kMaxScriptWait;
        // Three tokens leave numbers empty, which the player takes as no hold. A fourth token that
        // is not a number or is out of range makes hold false, and the line is refused.
        if ((t.size() != 3 && !hold) || t[1].empty() || t[2].empty())
            return Fail("usage: drag PATH PATH [HOLD SECONDS] (quote a path with spaces)");
        c.text = {t[1], t[2]};
        return {c, {}};
    }
    if (verb == "dump") {
        c.op = ScriptOp::Dump;
        if (t.size() != 2 || t[1].empty()) return Fail("usage: dump FILE");
        c.text.push_back(t[1]);
        return {c, {}};
    }
    if (verb == "quit") {
        c.op = ScriptOp::Quit;
        if (t.size() != 1) return Fail("usage: quit (no arguments)");
        return {c, {}};
    }
    if (verb == "focus") {
        if (t.size() != 2 || (sub != "lost" && sub != "gained")) return Fail("usage: focus lost|gained");
        c.op = sub == "lost" ? ScriptOp::FocusLost : ScriptOp::FocusGained;
        return {c, {}};
    }
    // Only the number of tokens is checked here; whether the language exists is found out when the
    // command is played.
    if (verb == "language") {
        c.op = ScriptOp::Language;
        if (t.size() != 2) return Fail("usage: language NAME");
        c.text.push_back(t[1]);
        return {c, {}};
    }
    return Fail("unknown command '" + verb + "'");
}

} // namespace

Script ParseScript(std::string_view text, std::string_view sourceName) {
    Script script;
    script.source = std::string(sourceName);
    int lineNo = 0;
    size_t pos = 0;
    // The test is <= so that empty text and the empty piece after a final newline are still valid
    // positions; both give no tokens and add nothing. The break below ends the loop at the last
    // line.
    while (pos <= text.size()) {
        const size_t end = text.find('\n', pos);
        const std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        ++lineNo;
        // An overlong line is not tokenised, but it leaves tokens empty just as bad quotes do, so
        // the length must be tested first below to report the right message.
        auto tokens = line.size() > kMaxScriptLine ? std::nullopt : TokenizeScriptLine(line);
        if (line.size() > kMaxScriptLine) {
            script.errors.push_back(fmt::format("{}:{}: longer than {} characters", script.source, lineNo, kMaxScriptLine));
        } else if (!tokens) {
            script.errors.push_back(fmt::format("{}:{}: unbalanced quotes", script.source, lineNo));
        } else if (!tokens->empty()) {
            LineResult r = ParseLine(*tokens, lineNo);
            if (r.command) script.commands.push_back(std::move(*r.command));
            else script.errors.push_back(fmt::format("{}:{}: {}", script.source, lineNo, r.error));
        }
        if (end == std::string_view::npos) break;
        pos = end + 1;
    }
    return script;
}

namespace {

// The script's text, or why it cannot be had. Only a plain file of bounded size is read: a device
// (/dev/zero) or a FIFO would be read forever, and the stop signal is only heard between frames.
std::optional<std::string> ReadScriptFile(const std::filesystem::path& file, std::string& problem) {
    // O_NONBLOCK keeps the open itself from waiting for a writer when the path is a FIFO, so the
    // type check below gets to run.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        problem = "the script cannot be read (" + std::error_code(errno, std::generic_category()).message() + ")";
        return std::nullopt;
    }
    struct stat info {};
    std::optional<std::string> text;
    // Asks the open descriptor rather than the path, so the file checked is the file read. A
    // directory can be opened for reading and is refused here.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        problem = "the script is not a regular file";
    } else if (info.st_size > static_cast<off_t>(kMaxScriptBytes)) {
        problem = fmt::format("the script is larger than {} bytes", kMaxScriptBytes);
    } else {
        // Engaged before the first read, so an empty file gives an empty script instead of an
        // error.
        text.emplace();
        char buffer[64 * 1024];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            // A signal can interrupt the read before any data arrives; that is not a failure, so
            // the read is tried again.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                problem = "the script cannot be read (" + std::error_code(errno, std::generic_category()).message() + ")";
                text.reset();
                break;
            }
            if (n == 0) break;
            text->append(buffer, static_cast<std::size_t>(n));
            // Checked after each block, so the text passes the limit by at most one 64 KiB buffer
            // before it is dropped.
            if (text->size() > kMaxScriptBytes) { // grew while being read
                problem = fmt::format("the script is larger than {} bytes", kMaxScriptBytes);
                text.reset();
                break;
            }
        }
    }
    ::close(fd);
    return text;
}

} // namespace

// Failure comes back as a Script without commands and with one error, so callers test Ok() for
// read and parse errors alike.
Script LoadScript(const std::filesystem::path& file) {
    std::string problem;
    std::optional<std::string> text = ReadScriptFile(file, problem);
    if (!text) {
        Script s;
        s.source = file.string();
        s.errors.push_back(fmt::format("{}: {}", file.string(), problem));
        return s;
    }
    return ParseScript(*text, file.string());
}

} // namespace fp
