#pragma once

// Tests never read or write the player's own store: each test process keeps its settings in a
// folder of its own, named by FERRIS_PARK_DATA, which the programs the tests start inherit. A test
// that points the store elsewhere calls this when it is done.
void UseTestPlayerStore();
