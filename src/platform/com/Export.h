#pragma once

// Marks a C function that a shared module exports; the build hides all else.
#define ZELVIK_EXPORT extern "C" __attribute__((visibility("default")))
