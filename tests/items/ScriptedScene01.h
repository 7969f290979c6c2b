// The first game scene run as its own process on the real content, without the tutorial, driven
// by an input script; the tests read the dumps the script writes.
#pragma once

#include "engine/core/TypeInfo.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fp::test {

class ScriptedScene01 : public ::testing::Test {
protected:
    explicit ScriptedScene01(const char* folderName) : folder(folderName) {}
    // Plays the script to its end on this test's data folder (a second run finds the first's save).
    void Run(const std::string& script) {
        std::ofstream(root / "play.txt") << script;
        const std::string d = root.string() + "/";
        const std::string command = std::string("'") + FROSTPATH_BINARY + "' --headless --no-tutorial --seed 7 --data-dir '" + d +
                                    "data' --scene SCENE_01 --script '" + d + "play.txt' >'" + d + "out.txt' 2>'" + d + "err.txt'";
        const int status = std::system(command.c_str());
        std::ifstream err(root / "err.txt");
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err.rdbuf();
    }
    // A dump is written at the end of its frame, after every command of that frame: the wait keeps
    // the next step out of it.
    std::string DumpAt(const std::string& name) const { return "dump \"" + (root / (name + ".json")).string() + "\"\nwait 0.1\n"; }
    Json Dump(const std::string& name) const {
        std::ifstream in(root / (name + ".json"));
        return Json::parse(in);
    }
    static const Json* Component(const Json& dump, const std::string& path, const std::string& type) {
        for (const auto& o : dump["objects"])
            if (o["path"] == path)
                for (const auto& c : o["components"])
                    if (c["type"] == type) return &c;
        return nullptr;
    }
    TempFolder folder;
    const std::filesystem::path& root = folder.Path();
};

} // namespace fp::test
