#pragma once

// Where a resource comes from. Every value is served from the shipped resource set.
enum class AssetLoadType { DL = 0, Builtin = 1, BuiltInEncrypt = 2 };
