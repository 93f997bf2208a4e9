#pragma once
// The export's guard for the log tree: no file that a query of a base
// directory reads is created or replaced by an export.

#include <vector>

#include "platform/file_identity.h"
#include "platform/native_path.h"

// Throws platform::FileWriteError naming `target` when it is, or would become,
// a log file of one of `baseDirs`: the target (a link at it resolved) lies in
// a day folder of a base and has a log file's name, or is the same file as a
// log file of a day folder. Folders are compared by identity, links followed.
void CheckExportTarget(const platform::NativePath& target,
                       const std::vector<platform::NativePath>& baseDirs);

// Throws the same error, naming `shownName`, when `file` is a log file of one
// of `baseDirs`: for an output opened elsewhere, such as standard output.
void CheckNotLogFile(const platform::FileIdentity& file, const platform::NativePath& shownName,
                     const std::vector<platform::NativePath>& baseDirs);

// Whether `name` has the form of a day folder's name: YEAR-MM-DD in digits.
bool IsDayFolderName(const std::string& name);
