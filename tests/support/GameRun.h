// Running the game binary from a scenario test and reading what it left: the output, the state
// dumps its script wrote and the objects in them.
#pragma once

#include "engine/core/TypeInfo.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fp::test {

inline std::string Slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The game with `args` (quoted by the caller), its output in `folder`/out.txt and err.txt; the
// exit code, or -1 when it did not exit.
inline int RunGame(const std::filesystem::path& folder, const std::string& args) {
    const std::string command = std::string("'") + FROSTPATH_BINARY + "' " + args + " >'" + (folder / "out.txt").string() + "' 2>'" +
                                (folder / "err.txt").string() + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline const Json* DumpObject(const Json& dump, const std::string& path) {
    for (const auto& o : dump["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

inline const Json* DumpFields(const Json& dump, const std::string& path, const std::string& type) {
    if (const Json* o = DumpObject(dump, path))
        for (const auto& c : (*o)["components"])
            if (c["type"] == type) return &c["fields"];
    return nullptr;
}

} // namespace fp::test
