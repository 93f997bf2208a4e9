#pragma once
// Resource ids shared by the resource script and the programs.

#define LQ_IDI_APP 1
