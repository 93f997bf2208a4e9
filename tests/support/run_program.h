#pragma once
// Runs a program directly (no shell) and collects how it ended and what it
// wrote. Paths and arguments are UTF-8.

#include <string>
#include <vector>

struct ProgramResult {
  int status = -1;  // the exit status, -1 when it did not exit normally
  std::string out;
  std::string err;
};

// Standard input is empty. Standard output goes to `outPath` when given (and
// is then not read back), else it is collected like standard error.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& outPath = {});
