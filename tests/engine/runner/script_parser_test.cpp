/*
 * Covers the script reader from both ends: ParseScript turns text and a display name into commands
 * and errors, and LoadScript does the same for a file on disk. Tables of one-line scripts pin down
 * what an accepted line yields and which message a refused one gives. The later tests mix good and
 * faulty lines, where commands and errors come back side by side, and then try the limits
 * LoadScript puts on the kind and size of file it reads.
 */
#include "engine/runner/Script.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fp {
namespace {

// One script line and the ScriptCommand expected from it. The rows are filled by position, so a
// new field belongs at the end, with a default, or the existing rows shift.
struct GoodLine {
    const char* line;
    ScriptOp op;
    std::vector<std::string> text;
    std::vector<float> numbers;
    // 0 for left and for commands that name no button, 1 for right.
    int button = 0;
};

TEST(ScriptParser, ReadsEveryCommand) {
    const GoodLine cases[] = {
        {"wait 0.5", ScriptOp::Wait, {}, {0.5f}},
        {"wait 0", ScriptOp::Wait, {}, {0}},
        {"key down W", ScriptOp::KeyDown, {"W"}, {}},
        {"key up Left Shift", ScriptOp::KeyUp, {"Left Shift"}, {}},
        {"key down \"Left Shift\"   # sprint", ScriptOp::KeyDown, {"Left Shift"}, {}},
        {"  mouse move -12 7.5", ScriptOp::MouseMove, {}, {-12, 7.5f}},
        {"mouse down left", ScriptOp::MouseDown, {}, {}, 0},
        {"mouse up right", ScriptOp::MouseUp, {}, {}, 1},
        {"mouse wheel -1", ScriptOp::MouseWheel, {}, {-1}},
        {"touch down 0 100 200", ScriptOp::TouchDown, {}, {0, 100, 200}},
        {"touch move 3 1919 0", ScriptOp::TouchMove, {}, {3, 1919, 0}},
        {"touch up 3 10.5 20", ScriptOp::TouchUp, {}, {3, 10.5f, 20}},
        {"click \"UI/Consent Panel/Accept\"", ScriptOp::Click, {"UI/Consent Panel/Accept"}, {}},
        {"click UI/Play", ScriptOp::Click, {"UI/Play"}, {}},
        {"drag \"UI/Slot 1\" UI/Bin", ScriptOp::Drag, {"UI/Slot 1", "UI/Bin"}, {}},
        {"drag UI/A UI/B 0.4", ScriptOp::Drag, {"UI/A", "UI/B"}, {0.4f}},
        {"dump \"/tmp/a b.json\"", ScriptOp::Dump, {"/tmp/a b.json"}, {}},
        {"dump \"say \\\"hi\\\".json\"", ScriptOp::Dump, {"say \"hi\".json"}, {}},
        {"quit", ScriptOp::Quit, {}, {}},
        {"focus lost", ScriptOp::FocusLost, {}, {}},
        {"focus gained", ScriptOp::FocusGained, {}, {}},
        {"language French", ScriptOp::Language, {"French"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Script s = ParseScript(c.line, "t.txt");
        // The streamed part is evaluated only when the assertion fails, so a good line's empty
        // error list is not indexed.
        ASSERT_TRUE(s.Ok()) << s.errors[0];
        ASSERT_EQ(s.commands.size(), 1u);
        const ScriptCommand& cmd = s.commands[0];
        EXPECT_EQ(cmd.op, c.op);
        EXPECT_EQ(cmd.text, c.text);
        // Compared with exact float equality: 0.4 in the text must give the same float as the
        // literal 0.4f, while 7.5 and 10.5 have no rounding at all.
        EXPECT_EQ(cmd.numbers, c.numbers);
        EXPECT_EQ(cmd.button, c.button);
        EXPECT_EQ(cmd.line, 1);
    }
}

// The table holds only a part of each message, because the check below is a substring search;
// "usage: mouse move" is enough for a line with an unknown mouse action.
TEST(ScriptParser, RejectsBadLinesNamingThem) {
    const std::pair<const char*, const char*> cases[] = {
        {"jump 3", "unknown command 'jump'"},
        {"Wait 1", "unknown command 'Wait'"},
        {"wait", "usage: wait SECONDS"},
        {"wait -1", "usage: wait SECONDS"},
        {"wait 1s", "usage: wait SECONDS"},
        {"wait nan", "usage: wait SECONDS"},
        {"wait 1 2", "usage: wait SECONDS"},
        {"wait 1e30", "usage: wait SECONDS"}, // would never end
        {"wait 1000001", "usage: wait SECONDS"},
        {"key press W", "usage: key down NAME"},
        {"key down", "usage: key down NAME"},
        {"mouse move 1", "usage: mouse move DX DY"},
        {"mouse down both", "usage: mouse down left|right"},
        {"mouse click", "usage: mouse move"},
        {"touch down -1 5 5", "usage: touch down ID X Y"},
        {"touch down 1.5 5 5", "usage: touch down ID X Y"},
        {"touch move 1 5", "usage: touch move ID X Y"},
        {"touch tap 1 5 5", "usage: touch down|move|up"},
        {"click", "usage: click PATH"},
        {"click UI/Big Button", "usage: click PATH"},
        {"click \"UI/Open", "unbalanced quotes"},
        {"click \"UI\"x", "unbalanced quotes"},
        {"drag UI/A", "usage: drag PATH PATH"},
        {"drag UI/A UI/B -1", "usage: drag PATH PATH"},
        {"drag UI/A UI/B soon", "usage: drag PATH PATH"},
        {"dump", "usage: dump FILE"},
        {"quit now", "usage: quit"},
        {"focus away", "usage: focus lost|gained"},
    };
    for (const auto& [line, message] : cases) {
        SCOPED_TRACE(line);
        // The comment and the blank line yield neither command nor error but still count, which
        // puts the tested line at number 3.
        Script s = ParseScript(std::string("# header\n\n") + line + "\n", "input.txt");
        ASSERT_EQ(s.errors.size(), 1u);
        EXPECT_NE(s.errors[0].find("input.txt:3: "), std::string::npos) << s.errors[0];
        EXPECT_NE(s.errors[0].find(message), std::string::npos) << s.errors[0];
        EXPECT_TRUE(s.commands.empty());
    }
}

TEST(ScriptParser, ReportsEveryFaultyLineAndKeepsLineNumbers) {
    // The text has six lines: 2 and 5 are faulty, 3 is only a comment, and 1, 4 and 6 become
    // commands. The last has no newline and must still be read.
    Script s = ParseScript("key down W\r\nbogus\n  # only a comment\nwait 1\nwait x\nquit", "s.txt");
    ASSERT_EQ(s.errors.size(), 2u);
    EXPECT_EQ(s.errors[0], "s.txt:2: unknown command 'bogus'");
    // With a start position of 0, rfind can match only at the front, so this is a prefix test.
    EXPECT_EQ(s.errors[1].rfind("s.txt:5: ", 0), 0u);
    ASSERT_EQ(s.commands.size(), 3u);
    EXPECT_EQ(s.commands[1].line, 4);
    EXPECT_EQ(s.commands[2].line, 6);
}

TEST(ScriptParser, UnreadableFileIsAnError) {
    Script s = LoadScript("/nonexistent/script.txt");
    ASSERT_EQ(s.errors.size(), 1u);
    EXPECT_NE(s.errors[0].find("/nonexistent/script.txt"), std::string::npos);
}

TEST(ScriptParser, OnlyAPlainFileOfBoundedSizeIsRead) {
    test::TempFolder folder("fp-script");
    // The unnamed stream is destroyed at the end of its statement, which flushes and closes the
    // file before LoadScript opens it. Binary mode keeps the byte count exact.
    const auto write = [&](const char* name, const std::string& text) {
        std::ofstream(folder.Path() / name, std::ios::binary) << text;
        return folder.Path() / name;
    };
    const std::pair<std::filesystem::path, const char*> cases[] = {
        {"/dev/zero", "not a regular file"}, // endless: must fail at once, not fill memory
        {folder.Path(), "not a regular file"},
        {write("huge.txt", std::string(kMaxScriptBytes + 1, '\n')), "larger than 1048576 bytes"},
        {write("long.txt", "wait 1\nclick \"" + std::string(kMaxScriptLine, 'x') + "\"\n"), "long.txt:2: longer than 4096"},
    };
    for (const auto& [file, message] : cases) {
        Script s = LoadScript(file);
        ASSERT_EQ(s.errors.size(), 1u) << file;
        EXPECT_NE(s.errors[0].find(message), std::string::npos) << s.errors[0];
    }
    // The limit itself is allowed: 1048569 newlines plus the 7 bytes of "wait 1\n" make exactly
    // 1048576, while huge.txt above is one byte over.
    EXPECT_TRUE(LoadScript(write("fine.txt", std::string(kMaxScriptBytes - 7, '\n') + "wait 1\n")).Ok());
}

} // namespace
} // namespace fp
