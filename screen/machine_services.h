#pragma once
// The machine services that the runner, the DOS services and printing use: the clock, starting programs,
// the command processor, the command tail, the printer and the drives, all from the platform layer.

#include "platform/clock.h"
#include "platform/command.h"
#include "platform/drives.h"
#include "platform/printer.h"
#include "platform/process.h"
