// Guards against a g++ 12 miscompilation: a lambda or a braced temporary written inside a co_await
// operand is destroyed twice (its captures are released twice). Bind such values to a named local
// first:  engine::WaitUntil ready([this] { return loaded; });  co_await ready;
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

// The text of each co_await operand (up to the end of its statement) with its line number.
std::vector<std::pair<int, std::string>> AwaitOperands(const std::string& text) {
    std::vector<std::pair<int, std::string>> out;
    size_t pos = 0;
    while ((pos = text.find("co_await", pos)) != std::string::npos) {
        size_t end = text.find(';', pos);
        if (end == std::string::npos) end = text.size();
        int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(pos), '\n'));
        out.emplace_back(line, text.substr(pos + 8, end - pos - 8));
        pos = end;
    }
    return out;
}

bool Unsafe(const std::string& operand) {
    // Empty braces (NextFrame{}) hold nothing and are safe; a lambda or a filled brace list is not.
    static const std::regex lambda(R"(\[[^\]]*\]\s*(\(|\{|mutable))");
    static const std::regex filledBraces(R"(\{\s*[^\s}])");
    return std::regex_search(operand, lambda) || std::regex_search(operand, filledBraces);
}

TEST(CoroutineLint, NoLambdaOrBracedTemporaryInsideACoAwait) {
    std::vector<std::string> problems;
    for (const char* root : {"engine", "game", "app", "tools", "tests"}) {
        std::filesystem::path dir = std::filesystem::path(MARVASK_SOURCE_DIR) / root;
        if (!std::filesystem::exists(dir)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
            auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            if (entry.path().filename() == "CoroutineLintTest.cpp") continue;
            std::ifstream in(entry.path());
            // Line comments are dropped (they may show the wrong form on purpose).
            std::string code, textLine;
            while (std::getline(in, textLine)) {
                auto comment = textLine.find("//");
                code += (comment == std::string::npos ? textLine : textLine.substr(0, comment)) + "\n";
            }
            for (const auto& [line, operand] : AwaitOperands(code)) {
                if (Unsafe(operand))
                    problems.push_back(std::filesystem::relative(entry.path(), MARVASK_SOURCE_DIR).string() + ":" +
                                       std::to_string(line));
            }
        }
    }
    std::string list;
    for (const auto& p : problems) list += "\n  " + p;
    EXPECT_TRUE(problems.empty()) << "co_await operands with a lambda or braced temporary (g++ 12 destroys them "
                                     "twice; bind to a named local first):"
                                  << list;
}

TEST(CoroutineLint, RecognisesTheUnsafeShapes) {
    EXPECT_TRUE(Unsafe(" engine::WaitUntil([p] { return *p; })"));
    EXPECT_TRUE(Unsafe(" Run(Holder{cap})"));
    EXPECT_FALSE(Unsafe(" engine::NextFrame{}"));
    EXPECT_FALSE(Unsafe(" engine::WaitForSeconds(0.5f)"));
    EXPECT_FALSE(Unsafe(" untilReady"));
    EXPECT_FALSE(Unsafe(" IShow(items[0])")) << "indexing is not a lambda";
}

}  // namespace
