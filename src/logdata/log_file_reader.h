#pragma once
// Reading one log file into lines. TMapStream, LoadLogFile, TLineList and
// MatchCondition (conditions.h) are the straightforward reading: map the whole
// file, decode every line, parse it, test it. The query run takes a faster
// path (byte pre-tests in logdata/scan, then decode, parse and AcceptLogData
// on the candidates only); the differential test holds the run to the rows
// that this reading gives, so it stays as plain as it is.

#include "logdata/line_list.h"
#include "logdata/map_stream.h"
#include "platform/native_path.h"

// Appends the lines of the bytes that `stream` holds: lines end at CR, LF or
// CR LF; the first empty line ends the reading; each line is converted from
// code page 936. Returns before the next line once g_boStopQuery is set.
void LoadLinesFromMap(TLineList& lines, const TMapStream& stream);

// Appends the lines of the log file at `path`; nothing for a missing,
// unreadable or empty file. The list is not cleared here.
void LoadLogFile(const platform::NativePath& path, TLineList& lines);
