#pragma once

// A stop of the running query was requested. Set only by a stop click; read by
// the line splitter, the field parser, the day-folder scan and the run's loops.
extern bool g_boStopQuery;
