#pragma once
// A fresh directory under the system's temporary folder, removed with its
// contents when the object goes out of scope. Paths are given and returned as
// UTF-8 (on Windows "/" in a relative path becomes "\").

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

// The std::filesystem path of UTF-8 `bytes` (on Linux the bytes themselves).
inline std::filesystem::path FsPath(std::string_view bytes) {
  return std::filesystem::path(std::u8string(bytes.begin(), bytes.end())).make_preferred();
}

// The UTF-8 bytes of a std::filesystem path.
inline std::string Utf8Path(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

class TempDir {
 public:
  TempDir() {
    const std::filesystem::path root = std::filesystem::temp_directory_path();
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
      path_ = root / ("logquery-test-" + std::to_string(random() % 1000000000));
      std::error_code ec;
      if (std::filesystem::create_directory(path_, ec)) return;
    }
    std::abort();
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Native path of `relative` inside the directory.
  std::string operator/(std::string_view relative) const {
    return Utf8Path(path_ / FsPath(relative));
  }

  // Writes `bytes` to `relative`, creating parent folders.
  std::string Write(std::string_view relative, std::string_view bytes) const {
    const auto file = path_ / FsPath(relative);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return Utf8Path(file);
  }
  std::string MakeDir(std::string_view relative) const {
    const auto dir = path_ / FsPath(relative);
    std::filesystem::create_directories(dir);
    return Utf8Path(dir);
  }

 private:
  std::filesystem::path path_;
};
