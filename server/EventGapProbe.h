// A measuring seam for the benchmarks: with NESTIVA_EVENT_GAP_LOG set, a timer of the
// user-interface thread ticks every millisecond, and once a second the longest time between
// two ticks (how long the thread processed no events) is appended to that file, in
// microseconds, one line per second. Without the variable nothing runs.
#pragma once

bool InstallEventGapProbeFromEnvironment();
