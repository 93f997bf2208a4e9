// Writes the seed corpus of every fuzz target from the generator's lines,
// each seed laid out as its target reads its input:
//   make_seeds OUTDIR   (OUTDIR/<target>/seed-N)

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "loggen/line_maker.h"
#include "loggen/rng.h"

namespace {

// For each index, main makes one batch of lines and derives from it a seed for each target, so the
// targets share their material. The leading bytes of a seed must follow the order in which its
// target takes them from the input; a changed layout there needs the same change here. Both
// generators start from fixed numbers and the targets draw from one rng in turn, so an added draw
// shifts the seeds made after it.
constexpr int kSeedsPerTarget = 40;

// Ordinary and edge-case lines, without the final break of the last one.
std::string Lines(loggen::TLineMaker& maker, int count, int edgePerMille, loggen::TRng& rng) {
  std::string data;
  for (int i = 0; i < count; ++i) {
    // With edgePerMille 600, draws 0 to 599 of 1000 give an edge-case line.
    if (static_cast<int>(rng.Below(1000)) < edgePerMille) {
      maker.AppendEdgeCaseLine(data, "2024-03-01", i * 7);
    } else {
      maker.AppendLine(data, "2024-03-01", i * 7);
    }
  }
  return data;
}

// Drops empty pieces, so "a\t\tb" gives two and a CR LF acts as one break. The pieces are views
// into text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, std::string_view separators) {
  std::vector<std::string_view> pieces;
  std::size_t from = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || separators.find(text[i]) != std::string_view::npos) {
      if (i > from) pieces.push_back(text.substr(from, i - from));
      from = i + 1;
    }
  }
  return pieces;
}

// A piece of one of the fields of `data`, or empty.
std::string FieldPiece(std::string_view data, loggen::TRng& rng) {
  const std::vector<std::string_view> fields = Split(data, "\t\r\n");
  if (fields.empty()) return {};
  const std::string_view field = fields[rng.Below(static_cast<std::uint32_t>(fields.size()))];
  // Split gives no empty field, so the length is 1 to 20 and the start stays in range: 3 bytes of
  // a 5-byte field start at 0 to 2. At most 20 also survives the targets' modulo 80 and 24.
  const std::size_t length =
      1 + rng.Below(static_cast<std::uint32_t>(std::min<std::size_t>(field.size(), 20)));
  return std::string(
      field.substr(rng.Below(static_cast<std::uint32_t>(field.size() - length + 1)), length));
}

char Byte(std::uint64_t value) { return static_cast<char>(value & 0xFF); }

// Binary mode keeps the line breaks as they are. A file that did not open throws here too, and
// main turns that into exit code 1.
void Write(const std::filesystem::path& dir, int index, const std::string& bytes) {
  std::filesystem::create_directories(dir);
  std::ofstream out(dir / ("seed-" + std::to_string(index)), std::ios::binary);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + dir.string());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds OUTDIR\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  loggen::TLineMaker maker(20240301);
  loggen::TRng rng(77);
  try {
    for (int i = 0; i < kSeedsPerTarget; ++i) {
      const int edge = i % 2 ? 600 : 100;
      const std::string data = Lines(maker, 1 + static_cast<int>(rng.Below(12)), edge, rng);
      const std::vector<std::string_view> lines = Split(data, "\r\n");
      const std::string line(lines.empty() ? "" : lines.front());

      Write(out / "raw_lines_fuzz", i, std::string{Byte(i), Byte(rng.Next())} + data);
      // The first byte gives chunk sizes 1 to 48; every third seed cuts the file after 1 to 4
      // chunks, the others not at all.
      Write(out / "file_chunks_fuzz", i,
            std::string{Byte(rng.Below(48)), Byte(i % 3 ? 0 : 1 + rng.Below(4)),
                        Byte(rng.Below(256))} +
                data);
      // The second line serves as the previous one, ended by the LF that the target splits at.
      Write(out / "parse_line_fuzz", i,
            std::string{'\0'} + std::string(lines.size() > 1 ? lines[1] : "") + "\n" + line);
      const std::vector<std::string_view> fields = Split(line, "\t");
      Write(out / "str_to_int_fuzz", i,
            std::string(fields.empty()
                            ? ""
                            : fields[rng.Below(static_cast<std::uint32_t>(fields.size()))]));

      const std::string needle = FieldPiece(data, rng);
      // The needle is a piece of the data that follows, so unless it is empty the exact search has
      // a hit.
      Write(out / "contains_fuzz", i,
            std::string{Byte(rng.Next()), Byte(needle.size())} + needle + data);

      // Flag 2 switches all actions on; every third seed leaves the choice to the five bytes that
      // follow.
      std::string scan{Byte(i % 3 ? 2 : 0)};
      for (int k = 0; k < 5; ++k) scan += Byte(rng.Next());
      for (const bool second : {false, true}) {
        const std::string text = second && i % 2 ? "" : FieldPiece(data, rng);
        // The target subtracts one from this byte, hence the 1 added here.
        scan += Byte(1 + rng.Below(7));  // kinds 0 to 6
        scan += '\0';                    // code page 936
        scan += Byte(text.size());
        scan += text;
      }
      scan += Byte(rng.Next());
      Write(out / "line_scan_fuzz", i, scan + data);

      // The action code stays under 200, so the target takes no four further bytes for it.
      std::string row{'\0', Byte(rng.Below(120))};
      // Four bytes each for X, Y and the item ID, then the flag; about three in four are zero.
      for (int k = 0; k < 13; ++k) row += Byte(rng.Below(4) ? 0 : rng.Next());
      for (std::size_t f = 4; f < 13; ++f) {
        if (f == 5 || f == 6 || f == 9 || f == 12) continue;  // the numbers
        // A missing field still gets its LF, so the later texts keep their places. These five and
        // the last field make the six texts.
        row += std::string(f < fields.size() ? fields[f] : "") + "\n";
      }
      if (fields.size() > 12) row += fields[12];
      Write(out / "row_line_fuzz", i, row);

      // Every third seed's rows at the end of a block.
      std::string stored = i % 3 ? std::string{'\0'} : std::string{'\xFF', Byte(rng.Next())};
      // Each line gets a plain LF, whatever break it had in the data.
      for (const std::string_view piece : lines) stored += std::string(piece) + "\n";
      Write(out / "stored_rows_fuzz", i, stored);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_seeds: %s\n", e.what());
    return 1;
  }
  return 0;
}
