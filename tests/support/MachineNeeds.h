#pragma once
// A test that needs something of the machine (a font, a program) skips where it is missing on a
// developer's machine, and fails under CI (CI set), where the set-up must have provided it.
#include <gtest/gtest.h>

#include <cstdlib>

#define SKIP_OR_FAIL_UNDER_CI(reason)                     \
    do {                                                  \
        if (std::getenv("CI") != nullptr) FAIL() << reason; \
        GTEST_SKIP() << reason;                           \
    } while (false)
