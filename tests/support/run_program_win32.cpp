/*
 * Windows hands a new process one command-line string, so the arguments are quoted and joined here
 * in a way that the child's C runtime splits back into the same list. The three standard streams
 * are inheritable file handles, which are closed in the parent once the start has succeeded or
 * failed. After the child has ended, its output is read back from the scratch directory, as long
 * as that still exists.
 */
#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

std::string ReadBytes(const std::string& path) {
  std::ifstream in(FsPath(path), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// UTF-8 as UTF-16; what is no UTF-8 becomes U+FFFD.
std::wstring Wide(const std::string& utf8) {
  // The byte count is always room enough, as no UTF-8 sequence needs more UTF-16 units than it has
  // bytes: "张" is three bytes and one unit.
  std::wstring wide(utf8.size(), L'\0');
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                         wide.data(), static_cast<int>(wide.size()));
  // Empty input makes the conversion return 0, which gives an empty string.
  wide.resize(static_cast<std::size_t>(length > 0 ? length : 0));
  return wide;
}

// One argument as the C runtime's command-line parser reads it back:
// backslashes are literal except before a quote.
std::wstring Quoted(const std::wstring& arg) {
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Before a quote each backslash is doubled and one more escapes the quote, so one backslash
    // and a quote become three backslashes and a quote. Before other characters the count stays,
    // as in C:\x.
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

HANDLE Inheritable(const std::wstring& path, DWORD access, DWORD disposition) {
  // TRUE marks the handle as inheritable; without it the child could not use it as a standard
  // stream.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                     disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& outPath) {
  TempDir scratch;
  const bool readOut = outPath.empty();
  const std::string out = readOut ? scratch / "stdout" : outPath;
  const std::string err = scratch / "stderr";

  const std::wstring application = Wide(program);
  std::wstring commandLine = Quoted(application);
  for (const std::string& arg : args) commandLine += L' ' + Quoted(Wide(arg));

  ProgramResult result;
  const HANDLE input = Inheritable(L"NUL", GENERIC_READ, OPEN_EXISTING);
  const HANDLE output = Inheritable(Wide(out), GENERIC_WRITE, CREATE_ALWAYS);
  const HANDLE error = Inheritable(Wide(err), GENERIC_WRITE, CREATE_ALWAYS);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = output;
  startup.hStdError = error;
  PROCESS_INFORMATION process{};
  bool started = false;
  DWORD startError = 0;
  if (input != INVALID_HANDLE_VALUE && output != INVALID_HANDLE_VALUE &&
      error != INVALID_HANDLE_VALUE) {
    // Under wine a start is now and then refused for no reason of the
    // program's; a program that cannot start is refused every time.
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
      if (attempt > 0) Sleep(200);
      // CreateProcessW may write into the command-line buffer, so it gets the mutable string's own
      // data.
      started = CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                               CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process) != 0;
      // Kept at once, since the CloseHandle calls below may change the last error.
      if (!started) startError = GetLastError();
    }
  } else {
    startError = GetLastError();
  }
  for (const HANDLE handle : {input, output, error}) {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
  if (!started) {
    result.err = "(not started: error " + std::to_string(startError) + ")";
    return result;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  if (GetExitCodeProcess(process.hProcess, &code)) result.status = static_cast<int>(code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  if (readOut) result.out = ReadBytes(out);
  result.err = ReadBytes(err);
  return result;
}
