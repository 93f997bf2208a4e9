// logquery-gen: writes a synthetic log tree for benchmarks and tests.

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "loggen/pools.h"
#include "loggen/tree_writer.h"
#include "platform/native_path.h"

namespace {

// Turns the command line into one loggen::TTreeOptions, passes it to loggen::WriteTree and prints
// the returned totals on stdout. Options are read from left to right, and the first bad one ends
// the process through Fail, so no tree is written until the whole command line has been accepted.
// The exit status is 2 for a usage error and 1 for a std::exception thrown while writing.
constexpr const char* kUsage =
    "usage: logquery-gen --out DIR --begin YYYY-MM-DD --days N --mb-per-day X --seed S\n"
    "                    [--files-per-day K] [--edge-cases] [--no-decoys] [--threads T]\n"
    "       logquery-gen --probes\n"
    "Writes DIR/YYYY-MM-DD/Log-HH-MM.txt for N days, X MB (2^20 bytes) of log files a day,\n"
    "and prints: files F lines L bytes B probe-id-lines P\n"
    "--probes prints the probe values that the pools are built around (UTF-8).\n";

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "logquery-gen: %s\n%s", message.c_str(), kUsage);
  std::exit(2);
}

// The whole text must be one number of type T: from_chars has to succeed and also stop at the end.
// "12x" stops at the x, while an empty text, a leading space or "+" and a value too large for T
// give an error code; each of these ends in Fail.
template <class T>
T ParseNumber(std::string_view text, const char* option) {
  T value{};
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size())
    Fail(std::string("bad value for ") + option + ": " + std::string(text));
  return value;
}

std::chrono::sys_days ParseDay(std::string_view text) {
  int y = 0;
  unsigned m = 0, d = 0;
  // Fixing the length and both dashes first keeps the substr offsets below within the text.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') Fail("bad date: " + std::string(text));
  y = ParseNumber<int>(text.substr(0, 4), "--begin");
  m = ParseNumber<unsigned>(text.substr(5, 2), "--begin");
  d = ParseNumber<unsigned>(text.substr(8, 2), "--begin");
  const std::chrono::year_month_day ymd{std::chrono::year(y), std::chrono::month(m),
                                        std::chrono::day(d)};
  // Three well-formed numbers can still name no day: "2024-02-30" parses to 2024, 2 and 30 and is
  // turned down here.
  if (!ymd.ok()) Fail("bad date: " + std::string(text));
  return std::chrono::sys_days(ymd);
}

void PrintProbes() {
  std::printf("char-name %s\n", platform::ToUtf8(loggen::kProbeCharName).c_str());
  std::printf("item-id %d\n", static_cast<int>(loggen::kProbeItemId));
  std::printf("item-name %s\n", platform::ToUtf8(loggen::kProbeItemName).c_str());
  std::printf("map-name %s\n", platform::ToUtf8(loggen::kProbeMapName).c_str());
  std::printf("name-pool %zu\n", loggen::kNamePoolSize);
}

}  // namespace

int main(int argc, char** argv) {
  loggen::TTreeOptions options;
  bool haveOut = false, haveBegin = false, haveDays = false, haveMb = false, haveSeed = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Moves the loop's own index on to the value, so the next pass starts at the following option.
    // Call it once per option that takes a value, and not for plain switches, or the next option
    // is swallowed.
    auto value = [&]() -> std::string_view {
      if (i + 1 >= argc) Fail("missing value for " + std::string(arg));
      return argv[++i];
    };
    if (arg == "--out") {
      options.outDir = std::string(value());
      haveOut = true;
    } else if (arg == "--begin") {
      options.begin = ParseDay(value());
      haveBegin = true;
    } else if (arg == "--days") {
      options.days = ParseNumber<int>(value(), "--days");
      haveDays = true;
    } else if (arg == "--mb-per-day") {
      options.mbPerDay = ParseNumber<double>(value(), "--mb-per-day");
      haveMb = true;
    } else if (arg == "--seed") {
      options.seed = ParseNumber<std::uint64_t>(value(), "--seed");
      haveSeed = true;
    } else if (arg == "--files-per-day") {
      options.filesPerDay = ParseNumber<int>(value(), "--files-per-day");
    } else if (arg == "--threads") {
      options.threads = ParseNumber<int>(value(), "--threads");
    } else if (arg == "--edge-cases") {
      options.edgeCases = true;
    } else if (arg == "--no-decoys") {
      options.decoys = false;
    } else if (arg == "--probes") {
      // Returns before the check for required options, so --probes works alone; arguments after it
      // are not looked at.
      PrintProbes();
      return 0;
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else {
      Fail("unknown option " + std::string(arg));
    }
  }
  // Flags record what was given, not the values, so a default in TTreeOptions can't stand in for a
  // forgotten option.
  if (!haveOut || !haveBegin || !haveDays || !haveMb || !haveSeed) Fail("missing option");

  try {
    const loggen::TTreeStats stats = loggen::WriteTree(options);
    std::printf("files %llu lines %llu bytes %llu probe-id-lines %llu\n",
                static_cast<unsigned long long>(stats.logFiles),
                static_cast<unsigned long long>(stats.lines),
                static_cast<unsigned long long>(stats.bytes),
                static_cast<unsigned long long>(stats.probeIdLines));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "logquery-gen: %s\n", e.what());
    return 1;
  }
  return 0;
}
