/*
 * Turns the argument vector into a TCliOptions or throws TCliUsageError with the reason.
 * ParseCliOptions walks the arguments once, left to right; an option that takes values pulls them
 * through the same position counter, and the helpers check and convert the text. What depends on
 * several options is judged after the loop, so options may come in any order. A repeated option
 * replaces what the earlier one set.
 */
#include "cli/cli_options.h"

#include <charconv>
#include <string_view>
#include <vector>

// Goes to standard output for --help and to standard error after a usage error. It restates the
// defaults and kind numbers that the code below applies, so the two must change together.
const char kCliUsage[] =
    "usage: logquery-cli --base DIR --begin YYYY-MM-DD [--end YYYY-MM-DD]\n"
    "                    [--cond1 KIND TEXT] [--cond2 KIND TEXT]\n"
    "                    [--actions all|CODE,CODE,...] [--export FILE | --count]\n"
    "\n"
    "  --base DIR      the log base directory (one folder per day below it)\n"
    "  --begin DATE    the first day of the query\n"
    "  --end DATE      the last day of the query (default: the begin date)\n"
    "  --cond1/--cond2 a search condition: KIND 0 none, 1 character name,\n"
    "                  2 item name, 3 item ID, 4 other party, 5 map name\n"
    "  --actions       all (the default) or a comma-separated list of action codes\n"
    "  --export FILE   write the rows to FILE in code page 936 with CR LF instead\n"
    "                  of printing them as UTF-8 on standard output\n"
    "  --count         print the number of rows instead of the rows, keeping them\n"
    "                  all until the end as the window does\n"
    "\n"
    "Rows are written as the query finds them; its time (用时) includes that.\n"
    "Ctrl-C stops the query: the rows printed so far stay, an export is not\n"
    "written, and the exit status is 130.\n";

namespace {

// Accepts a number only if it fills the whole text: from_chars takes a leading minus but no plus
// or space, and "12a" fails because ptr stops at the a.
bool ParseInt(std::string_view text, int& value) {
  if (text.empty()) return false;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// True for an empty text too. ParseDate needs it because ParseInt alone would take the "-1" in
// "2024--1-05" as a month.
bool AllDigits(std::string_view text) {
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

TDate ParseDate(std::string_view option, std::string_view text) {
  // YYYY-MM-DD
  int year = 0;
  int month = 0;
  int day = 0;
  // The length is tested first, which keeps the indexes and substr calls after it in range.
  const bool shaped = text.size() == 10 && text[4] == '-' && text[7] == '-' &&
                      AllDigits(text.substr(0, 4)) && AllDigits(text.substr(5, 2)) &&
                      AllDigits(text.substr(8, 2));
  if (shaped && ParseInt(text.substr(0, 4), year) && ParseInt(text.substr(5, 2), month) &&
      ParseInt(text.substr(8, 2), day)) {
    // The constructors do not validate; ok() does, so 2024-02-29 passes and 2023-02-29 falls
    // through to the throw.
    const std::chrono::year_month_day date{std::chrono::year(year),
                                           std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    // The calendar has no year 0.
    if (date.ok() && year > 0) return std::chrono::sys_days(date);
  }
  throw TCliUsageError(std::string(option) +
                       ": not a date of the form YYYY-MM-DD: " + std::string(text));
}

// The text of a condition, which must be UTF-8: a byte that is not would be
// searched for as U+FFFD.
std::u16string ConditionText(std::string_view option, std::string_view bytes) {
  // Checked by a round trip: a replaced byte comes back as the three bytes of U+FFFD and differs
  // from the input, while a U+FFFD that was really given comes back unchanged and passes.
  std::u16string text = platform::FromUtf8(bytes);
  if (platform::ToUtf8(text) != bytes) {
    throw TCliUsageError(std::string(option) + ": TEXT is not valid UTF-8");
  }
  return text;
}

TCondKind ParseKind(std::string_view option, std::string_view text) {
  int kind = 0;
  if (!ParseInt(text, kind) || kind < ckNone || kind > ckMapName) {
    throw TCliUsageError(std::string(option) + ": KIND must be 0 to 5: " + std::string(text));
  }
  return kind;
}

// "all" checks every entry, as the window starts; a list of codes checks
// exactly the entries with those codes.
void ParseActions(std::string_view text, bool (&checks)[kCmdCount]) {
  const bool all = text == "all";
  // The caller has set every check beforehand, so a list must clear them all before it sets its
  // own.
  for (bool& check : checks) check = all;
  if (all) return;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    // After the last comma the count is larger than what remains, and substr stops at the end of
    // the text.
    const std::string_view item = text.substr(start, comma - start);
    int code = 0;
    // An empty item, as in "1,,2" or after a trailing comma, fails here.
    if (!ParseInt(item, code)) {
      throw TCliUsageError("--actions: not an action code: \"" + std::string(item) + "\"");
    }
    int index = -1;
    for (int i = 0; i < kCmdCount; ++i) {
      if (g_CmdList[i].Cmd == code) index = i;
    }
    if (index < 0) throw TCliUsageError("--actions: no action has the code " + std::string(item));
    // The code -1 is accepted as well: it checks entry 0, with which the action test passes every
    // record whatever else is listed.
    checks[index] = true;
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
}

}  // namespace

TCliOptions ParseCliOptions(int argc, const char* const* argv) {
  TCliOptions options;
  for (bool& check : options.actionChecks) check = true;
  bool haveBase = false;
  bool haveBegin = false;
  bool haveEnd = false;

  const std::vector<std::string_view> args(argv + 1, argv + argc);
  std::size_t pos = 0;
  // Takes the next argument as it stands, even one that looks like an option: "--base --count"
  // names a directory "--count".
  auto value = [&](std::string_view option) -> std::string_view {
    if (pos >= args.size()) throw TCliUsageError(std::string(option) + ": value missing");
    return args[pos++];
  };

  while (pos < args.size()) {
    const std::string_view option = args[pos++];
    if (option == "-h" || option == "--help") {
      // Returns before the checks for required options, so --help works alone; an error in an
      // earlier argument is still thrown first.
      options.help = true;
      return options;
    } else if (option == "--base") {
      options.baseDir = platform::PathToText(platform::NativePath(value(option)));
      haveBase = true;
    } else if (option == "--begin") {
      options.begin = ParseDate(option, value(option));
      haveBegin = true;
    } else if (option == "--end") {
      options.end = ParseDate(option, value(option));
      haveEnd = true;
    } else if (option == "--cond1" || option == "--cond2") {
      TCliCondition& cond = options.conditions[option == "--cond1" ? 0 : 1];
      // KIND and TEXT are read in separate statements because each call of value moves pos on.
      cond.kind = ParseKind(option, value(option));
      cond.text = ConditionText(option, value(option));
    } else if (option == "--actions") {
      ParseActions(value(option), options.actionChecks);
    } else if (option == "--export") {
      options.exportPath = platform::NativePath(value(option));
    } else if (option == "--count") {
      options.count = true;
    } else {
      throw TCliUsageError("unknown argument: " + std::string(option));
    }
  }

  if (!haveBase) throw TCliUsageError("--base is required");
  if (options.count && options.exportPath) {
    throw TCliUsageError("--count and --export cannot be given together");
  }
  if (!haveBegin) throw TCliUsageError("--begin is required");
  if (!haveEnd) options.end = options.begin;
  return options;
}
