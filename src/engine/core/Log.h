// Frostpath engine: the log. Lines go to standard error and to a log file.
#pragma once

#include <filesystem>
#include <fmt/format.h>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fp {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view message);

    template <class... A> static void Debug(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...)); }
    template <class... A> static void Info(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...)); }
    template <class... A> static void Warning(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...)); }
    template <class... A> static void Error(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...)); }

    // Release builds switch engine logging off; errors still reach the file so a crash report has context.
    static void SetEnabled(bool enabled);
    static bool Enabled();
    static void SetMinLevel(LogLevel level);
    static void SetConsole(bool toStderr);

    // Appends to this file from now on; an empty path closes it. A symbolic link or anything but
    // a regular file is refused (said on the console): false, and no file is written.
    static bool SetFile(const std::filesystem::path& path);

    // Extra receiver of every line that passes the filters (tests capture warnings this way).
    // Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// Collects log lines for the lifetime of the object; tests use it to check a warning was given.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Contains(std::string_view text, LogLevel atLeast = LogLevel::Debug) const;
    int Count(LogLevel level) const;
    const std::vector<std::pair<LogLevel, std::string>>& Lines() const { return _lines; }
    void Clear() { _lines.clear(); }

private:
    int _id;
    std::vector<std::pair<LogLevel, std::string>> _lines;
};

} // namespace fp
