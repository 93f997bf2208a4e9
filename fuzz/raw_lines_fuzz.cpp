// The line splitter over arbitrary bytes: Next and Skip give the lines of the
// plain reading rules (CR, LF or CR LF end a line; the first empty line ends
// the data), with the vector paths on or off. The input's first bytes choose
// the path and the walk; the rest is the data, in a buffer of its own size so
// that a read beyond it is caught.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "fuzz_input.h"
#include "logdata/reference_reading.h"
#include "logdata/scan/raw_lines.h"
#include "platform/cpu_features.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  fuzz::TInput input(bytes, size);
  platform::AllowVectorPaths(input.Byte() & 1);
  const std::uint8_t walkSeed = input.Byte();
  const std::string_view rest = input.Rest();
  const std::unique_ptr<char[]> owned(new char[rest.size()]);
  std::copy(rest.begin(), rest.end(), owned.get());
  const std::string_view data(owned.get(), rest.size());
  const std::vector<std::string_view> expected = PlainLines(data);

  TRawLines lines(data.empty() ? nullptr : data.data(), data.size());
  std::size_t index = 0;
  std::uint32_t walk = walkSeed * 2654435761u + 1;
  while (!lines.AtEnd()) {
    fuzz::Check(index < expected.size(), "more lines than the plain reading");
    fuzz::Check(lines.Position() == expected[index].data(), "a line starts elsewhere");
    walk = walk * 1103515245u + 12345u;
    if (walk >> 30 == 0) {
      std::string_view line;
      fuzz::Check(lines.Next(line), "Next failed before the end");
      fuzz::Check(line == expected[index] && line.data() == expected[index].data(),
                  "Next gave another line");
      ++index;
      continue;
    }
    const std::size_t maxLines = 1 + (walk >> 8) % 300;
    const std::size_t left = static_cast<std::size_t>(lines.End() - lines.Position());
    const char* before =
        (walk & 3) == 0 ? lines.End() : lines.Position() + (walk >> 4) % (left + 1);
    std::size_t want = 0;
    while (want < maxLines && index + want < expected.size()) {
      const std::string_view next = expected[index + want];
      if (next.data() + next.size() > before) break;
      ++want;
    }
    fuzz::Check(lines.Skip(maxLines, before) == want, "Skip passed over another count");
    index += want;
  }
  fuzz::Check(index == expected.size(), "fewer lines than the plain reading");
  const bool emptyLine = [&] {
    if (expected.empty()) return !data.empty();
    const std::string_view last = expected.back();
    std::size_t after = static_cast<std::size_t>(last.data() + last.size() - data.data());
    if (after < data.size() && data[after] == '\r' && after + 1 < data.size() &&
        data[after + 1] == '\n') {
      ++after;
    }
    return after + 1 < data.size();
  }();
  fuzz::Check(lines.EndedAtEmptyLine() == emptyLine, "EndedAtEmptyLine differs");
  return 0;
}
