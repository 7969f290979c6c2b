// A folder of the test's own under the system's temporary folder, removed with the object.
// ctest runs every test as its own process, many at once, so a fixed folder name would be
// shared by tests writing records and preferences at the same moment.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace fp::test {

class TempFolder {
public:
    explicit TempFolder(std::string_view prefix = "fp-test") {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder for " + std::string(prefix));
        _path = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    operator const std::filesystem::path&() const { return _path; }

private:
    std::filesystem::path _path;
};

} // namespace fp::test
