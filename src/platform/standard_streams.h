#pragma once
// The standard streams of a console program. Bytes go to a file or a pipe
// exactly as written; UTF-8 text on a console shows as its characters.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Call once at start: on Windows, no LF -> CR LF rewriting on standard output
// and error, and a console that takes the cursor sequences of the progress line.
void PrepareStandardStreams();

// False when the text could not be written.
bool WriteStandardOutput(std::string_view utf8);
bool WriteStandardError(std::string_view utf8);

// Windows: the arguments of wmain as path bytes (converted once from UTF-16,
// see NativePath), with argv-style pointers into them, null-terminated.
class WideArguments {
 public:
  WideArguments(int argc, const wchar_t* const* argv);
  int Count() const { return static_cast<int>(values_.size()); }
  const char* const* Values() const { return pointers_.data(); }

 private:
  std::vector<std::string> values_;
  std::vector<const char*> pointers_;
};

}  // namespace platform
