/*
 * Holds the one program-wide stop flag, which starts out false.
 */
#include "logdata/stop_flag.h"

bool g_boStopQuery = false;
