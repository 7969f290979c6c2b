// Frostpath engine: links and mail the player asks to open (the players' chat, the bug-report
// mail, the about window's pages) and what the bug report says about the machine.
//
// A link goes to the desktop's own handler, `xdg-open`, started directly with the link as its
// one argument: no shell ever reads the text, so a link that holds quotes or semicolons opens as
// written and runs nothing. Tests install an opener of their own and see every link instead.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace fp {

class ExternalLink {
public:
    using Opener = std::function<bool(const std::string& url)>;

    // False (with a log line) when the handler could not be started or the link is empty.
    static bool Open(const std::string& url);
    // An empty opener puts `xdg-open` back.
    static void SetOpener(Opener opener);

    // Form encoding (application/x-www-form-urlencoded over UTF-8): letters, digits and "-._*"
    // stay, a blank becomes "+", every other byte becomes %XX.
    static std::string FormEncode(std::string_view text);
};

struct DeviceInfo {
    std::string operatingSystem; // kernel name and release
    std::string model;           // the machine's product name, or its host architecture
    std::string processor;
    int memoryMegabytes = 0;
    std::string graphicsName;
    int graphicsMemoryMegabytes = 0;

    // Read from the running system; an unreadable entry stays empty or zero.
    static DeviceInfo Current();
};

} // namespace fp
