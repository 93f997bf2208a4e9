#pragma once
// Writing the rows of g_LogDataList: to standard output or to an export file.

#include <cstdio>

#include "platform/native_path.h"

// Every row line as UTF-8 ended by "\n", written in large blocks. False when
// writing failed.
bool WriteRowsAsUtf8(std::FILE* out);

// The export file exactly as the window's "导出所有" writes it (code page 936,
// CR LF). Throws platform::FileWriteError.
void ExportAllRows(const platform::NativePath& path);
