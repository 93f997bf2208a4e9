#pragma once
// A fresh directory under the system's temporary folder, removed with its
// contents when the object goes out of scope.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

class TempDir {
 public:
  TempDir() {
#ifdef _WIN32
    // No mkdtemp: new names until one is free.
    std::random_device random;
    do {
      path_ = std::filesystem::temp_directory_path() / ("logquery-test-" + std::to_string(random()));
    } while (!std::filesystem::create_directory(path_));
#else
    std::string pattern = (std::filesystem::temp_directory_path() / "logquery-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
#endif
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Native path of `relative` inside the directory.
  std::string operator/(std::string_view relative) const { return (path_ / relative).string(); }

  // Writes `bytes` to `relative`, creating parent folders.
  std::string Write(std::string_view relative, std::string_view bytes) const {
    const auto file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file.string();
  }
  std::string MakeDir(std::string_view relative) const {
    const auto dir = path_ / relative;
    std::filesystem::create_directories(dir);
    return dir.string();
  }

 private:
  std::filesystem::path path_;
};
