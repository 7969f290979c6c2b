// frostpath: the game. All the work is in fp::Runner, so tests can run the same thing in-process.
#include "engine/runner/Runner.h"
#include "engine/services/OutsideServices.h"
#if defined(FROSTPATH_HAS_DESKTOP)
#include "engine/desktop/DesktopFrontend.h"
#endif

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

namespace {
void OnSignal(int) { fp::Runner::RequestStop(); }
} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    fp::ParsedArgs parsed = fp::ParseRunnerArgs(args);
    if (!parsed.options) {
        std::cerr << "frostpath: " << parsed.error << "\n(frostpath --help lists the options)\n";
        return fp::Runner::UsageError;
    }
    // A stop from the terminal or the session ends the frame loop cleanly, so saves and the
    // end-of-run dump are not cut short.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // The desktop backend, when this build has one, registers its window here.
#if defined(FROSTPATH_HAS_DESKTOP)
    fp::InstallDesktopFrontend();
#endif
    const int code = fp::Runner(std::move(*parsed.options)).Run();
    // The outside services end here, before the libraries' own clean-up at exit: an address
    // check still under way is stopped and joined while the TLS library it runs on is whole.
    fp::OutsideServices::Reset();
    return code;
}
