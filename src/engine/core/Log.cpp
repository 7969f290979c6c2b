#include "engine/core/Log.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fp {
namespace {

struct LogState {
    std::mutex mutex;
    bool enabled = true;
    bool console = true;
    LogLevel minLevel = LogLevel::Info;
    int file = -1; // appended to with one write per line, so lines from a crash stay whole
    std::map<int, Log::Sink> sinks;
    int nextSink = 1;
    // Worker threads log too: sinks are called one line at a time, so a capture's lines never
    // grow from two threads at once, and a sink removed is never called again once RemoveSink
    // returns. Taken before `mutex`, never while holding it; recursive for a sink that logs.
    std::recursive_mutex sinkCalls;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

} // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    bool anySink = false;
    {
        std::lock_guard lock(s.mutex);
        if (level < s.minLevel) return;
        const bool shown = s.enabled || level >= LogLevel::Error;
        if (shown && s.console) std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(message.size()), message.data());
        if (shown && s.file >= 0) {
            const std::time_t now = std::time(nullptr);
            std::tm tm{};
            localtime_r(&now, &tm);
            char stamp[32];
            std::strftime(stamp, sizeof stamp, "%F %T", &tm);
            std::string line = std::string(stamp) + " [" + LevelName(level) + "] ";
            line.append(message);
            line += '\n';
            for (std::string_view rest = line; !rest.empty();) {
                const ssize_t n = ::write(s.file, rest.data(), rest.size());
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break; // a full disk must not stop the game; the console still has it
                rest.remove_prefix(static_cast<std::size_t>(n));
            }
        }
        anySink = !s.sinks.empty();
    }
    if (!anySink) return;
    const std::lock_guard calls(s.sinkCalls);
    std::vector<Sink> sinks;
    {
        const std::lock_guard lock(s.mutex);
        for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
    }
    for (auto& sink : sinks) sink(level, message);
}

void Log::SetEnabled(bool enabled) { std::lock_guard lock(State().mutex); State().enabled = enabled; }
bool Log::Enabled() { std::lock_guard lock(State().mutex); return State().enabled; }
void Log::SetMinLevel(LogLevel level) { std::lock_guard lock(State().mutex); State().minLevel = level; }
void Log::SetConsole(bool toStderr) { std::lock_guard lock(State().mutex); State().console = toStderr; }

bool Log::SetFile(const std::filesystem::path& path) {
    std::lock_guard lock(State().mutex);
    int& file = State().file;
    if (file >= 0) ::close(file);
    file = -1;
    if (path.empty()) return true;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    // Someone who can write to the log folder must not turn the game into a writer of another
    // file: a planted link is refused, and so is anything that is not a plain file (a FIFO with
    // no reader would otherwise block every log line).
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    struct stat info {};
    const char* problem = nullptr;
    if (fd < 0) problem = errno == ELOOP ? "is a symbolic link" : std::strerror(errno);
    else if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) problem = "is not a regular file";
    if (problem != nullptr) {
        if (fd >= 0) ::close(fd);
        std::fprintf(stderr, "[error] the log file %s %s; the log goes to the console only\n", path.c_str(), problem);
        return false;
    }
    ::fcntl(fd, F_SETFL, O_APPEND); // blocking again: a regular file never waits anyway
    file = fd;
    return true;
}

int Log::AddSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    int id = State().nextSink++;
    State().sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    const std::lock_guard calls(State().sinkCalls); // waits for a line being told to it
    std::lock_guard lock(State().mutex);
    State().sinks.erase(id);
}

LogCapture::LogCapture() {
    _id = Log::AddSink([this](LogLevel level, std::string_view text) { _lines.emplace_back(level, std::string(text)); });
}

LogCapture::~LogCapture() { Log::RemoveSink(_id); }

bool LogCapture::Contains(std::string_view text, LogLevel atLeast) const {
    const std::lock_guard calls(State().sinkCalls); // a worker may be adding a line
    for (auto& [level, line] : _lines)
        if (level >= atLeast && line.find(text) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    const std::lock_guard calls(State().sinkCalls);
    int n = 0;
    for (auto& [l, line] : _lines) n += (l == level);
    return n;
}

} // namespace fp
