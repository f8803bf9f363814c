#pragma once

// Which cursor the touch overlay draws at the pointer.
enum class TouchUI { None = 0, Hand = 1, GreenPencil = 2, YellowPencil = 3 };
