// Whether the engine builds its SSE2 fast paths (candidate selection, the
// threat map's refresh). It does wherever the compiler targets SSE2, as every
// x86-64 compiler does, unless the build defines TARVIK_NO_SSE2 (CMake option
// TARVIK_SSE2=OFF): the plain build, which CI tests so that the portable
// paths, the only ones on other targets, stay right.
#pragma once

#if defined(__SSE2__) && !defined(TARVIK_NO_SSE2)
#define TARVIK_USE_SSE2 1
#include <emmintrin.h>
#else
#define TARVIK_USE_SSE2 0
#endif
