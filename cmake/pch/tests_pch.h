// The test programs' headers: the Windows set and GoogleTest's, which every test file includes.
#include "windows_pch.h"

#include <gtest/gtest.h>
