#include "engine/core/Log.h"

#include <chrono>
#include <ctime>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <vector>

namespace fp {
namespace {

struct LogState {
    std::mutex mutex;
    bool enabled = true;
    bool console = true;
    LogLevel minLevel = LogLevel::Info;
    std::ofstream file;
    std::map<int, Log::Sink> sinks;
    int nextSink = 1;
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
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        if (level < s.minLevel) return;
        const bool shown = s.enabled || level >= LogLevel::Error;
        if (shown && s.console) std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(message.size()), message.data());
        if (shown && s.file.is_open()) {
            const std::time_t now = std::time(nullptr);
            std::tm tm{};
            localtime_r(&now, &tm);
            char stamp[32];
            std::strftime(stamp, sizeof stamp, "%F %T", &tm);
            s.file << stamp << " [" << LevelName(level) << "] " << message << '\n';
            s.file.flush();
        }
        for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
    }
    for (auto& sink : sinks) sink(level, message);
}

void Log::SetEnabled(bool enabled) { std::lock_guard lock(State().mutex); State().enabled = enabled; }
bool Log::Enabled() { std::lock_guard lock(State().mutex); return State().enabled; }
void Log::SetMinLevel(LogLevel level) { std::lock_guard lock(State().mutex); State().minLevel = level; }
void Log::SetConsole(bool toStderr) { std::lock_guard lock(State().mutex); State().console = toStderr; }

void Log::SetFile(const std::filesystem::path& path) {
    std::lock_guard lock(State().mutex);
    auto& file = State().file;
    if (file.is_open()) file.close();
    if (path.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    file.open(path, std::ios::app);
}

int Log::AddSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    int id = State().nextSink++;
    State().sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    std::lock_guard lock(State().mutex);
    State().sinks.erase(id);
}

LogCapture::LogCapture() {
    _id = Log::AddSink([this](LogLevel level, std::string_view text) { _lines.emplace_back(level, std::string(text)); });
}

LogCapture::~LogCapture() { Log::RemoveSink(_id); }

bool LogCapture::Contains(std::string_view text, LogLevel atLeast) const {
    for (auto& [level, line] : _lines)
        if (level >= atLeast && line.find(text) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (auto& [l, line] : _lines) n += (l == level);
    return n;
}

} // namespace fp
