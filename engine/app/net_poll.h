#pragma once

namespace engine {

// Moves every download and bundle fetch on; the frame loop calls it once per
// frame. Never blocks.
void NetPoll();

// Sleeps up to maxMs until network activity; returns at once when nothing runs.
// For tools, tests and benchmarks, not the frame loop.
void NetWait(int maxMs);

// True while any request or fetch is unfinished.
bool NetBusy();

}  // namespace engine
