#pragma once
// Writing the rows of g_LogDataList: to standard output or to an export file.

#include "platform/native_path.h"
#include "query/window_ops.h"

// Every row line as UTF-8 ended by "\n", on standard output in large blocks.
// False when writing failed.
bool WriteRowsAsUtf8();

// The export file exactly as the window's "导出所有" writes it (code page 936,
// CR LF), streamed row by row; never a log file of `baseDir`. Throws
// platform::FileWriteError.
void ExportAllRows(IWindowOps& window, const platform::NativePath& path,
                   const platform::NativePath& baseDir);
