/*
 * Starts the desktop's link handler without waiting for it, encodes form text and reads a few
 * facts about the machine. Open passes a non-empty link to the installed opener if there is one
 * and otherwise to SpawnXdgOpen, which remembers the process ids it started until a later link
 * collects them. FormEncode and DeviceInfo::Current stand apart from that path and keep no state.
 */
#include "engine/services/ExternalLink.h"

#include "engine/core/Log.h"

#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <vector>

extern char** environ;

namespace fp {

namespace {

// The static inside the function is built on first use, so an opener can be installed at any point
// of start-up.
ExternalLink::Opener& InstalledOpener() {
    static ExternalLink::Opener opener;
    return opener;
}

bool SpawnXdgOpen(const std::string& url) {
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (failed != 0) {
        Log::Warning("Could not start xdg-open for a link (error {}); the link was not opened", failed);
        return false;
    }
    // Some handlers stay until the viewer closes, so the game never waits for one; handlers that
    // ended are reaped at the next link so no zombie piles up.
    static std::vector<pid_t> running;
    // With WNOHANG, waitpid gives 0 while a handler still runs, its id once it has ended and -1 if
    // there is no such child; only the first case stays listed.
    std::erase_if(running, [](pid_t p) { return waitpid(p, nullptr, WNOHANG) != 0; });
    running.push_back(pid);
    return true;
}

std::string FirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

} // namespace

bool ExternalLink::Open(const std::string& url) {
    if (url.empty()) {
        Log::Warning("An external link with no address was asked for; nothing opened");
        return false;
    }
    if (InstalledOpener()) return InstalledOpener()(url);
    return SpawnXdgOpen(url);
}

void ExternalLink::SetOpener(Opener opener) { InstalledOpener() = std::move(opener); }

std::string ExternalLink::FormEncode(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (const char ch : text) {
        // A plain char may be negative above 127, and the shift and mask below need a value from 0
        // to 255.
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '*';
        if (plain) {
            out += ch;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            // High half first: byte 0xC3 gives C, then 3, so it is written as %C3.
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

DeviceInfo DeviceInfo::Current() {
    DeviceInfo info;
    utsname names{};
    if (uname(&names) == 0) {
        info.operatingSystem = std::string(names.sysname) + " " + names.release;
        info.model = names.machine;
    }
    const std::string product = FirstLine("/sys/devices/virtual/dmi/id/product_name");
    if (!product.empty()) info.model = product;

    std::ifstream cpu("/proc/cpuinfo");
    for (std::string line; std::getline(cpu, line);) {
        if (line.rfind("model name", 0) == 0) {
            const auto colon = line.find(':');
            if (colon != std::string::npos) info.processor = line.substr(line.find_first_not_of(' ', colon + 1));
            break;
        }
    }
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    // sysconf gives -1 for what it cannot tell, which leaves zero. The product is 64-bit: 4194304
    // pages of 4096 bytes make 16384.
    if (pages > 0 && pageSize > 0)
        info.memoryMegabytes = static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
    return info;
}

} // namespace fp
