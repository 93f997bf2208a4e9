#pragma once

// Whether standard error is a terminal (then a progress line may be drawn).
bool StderrIsTerminal();
