#pragma once
// Makes synthetic log lines as the game server writes them: TAB-separated
// fields in code page 936, ended by CR LF.
//
//   0 server tag   1 sequence number   2 zone (both sometimes empty)
//   3 action code  4 map  5 X  6 Y  7 character  8 item  9 item ID
//   10 flag "0"/"1", or a balance change for the actions 111 to 114
//   11 other party ("0", a character or a trader)  12 "YYYY-MM-DD HH:MM:SS"

#include <cstdint>
#include <string>
#include <string_view>

#include "loggen/rng.h"

namespace loggen {

struct TLineOverrides {
  std::int32_t itemId = -1;  // the line's item ID when not negative
  bool probeName = false;    // the character is the probe name
};

class TLineMaker {
 public:
  explicit TLineMaker(std::uint64_t seed) : rng_(seed) {}

  // One ordinary line stamped with `date` (YYYY-MM-DD) and `secondOfDay`.
  void AppendLine(std::string& out, std::string_view date, int secondOfDay,
                  const TLineOverrides& overrides = {});
  // One line that exercises the reader or the parser: short lines, empty
  // fields, NUL bytes, lone CR or LF endings, hexadecimal or malformed numbers,
  // leading TABs, extra fields, bytes that do not decode. Never an empty line,
  // so it never ends the reading of a file.
  void AppendEdgeCaseLine(std::string& out, std::string_view date, int secondOfDay);
  // `count` lines: line i an edge-case line when i % edgeEvery is 0, else an
  // ordinary one, stamped with second i / perSecond.
  void AppendMixedLines(std::string& out, std::string_view date, int count, int edgeEvery,
                        int perSecond);

 private:
  void AppendBody(std::string& out, std::string_view date, int secondOfDay,
                  const TLineOverrides& overrides);

  TRng rng_;
  std::uint64_t sequence_ = 0;
};

// "YYYY-MM-DD HH:MM:SS".
void AppendDateTime(std::string& out, std::string_view date, int secondOfDay);

}  // namespace loggen
