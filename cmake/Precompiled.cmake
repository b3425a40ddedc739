# Precompiled headers for the Windows build: every C++ target that is not the portable core
# reuses one of two (with or without GoogleTest). The core is left out, so that its files keep
# proving they include no Windows header. GCC ignores a precompiled header whose options do not
# match a file's and reads the headers instead, so a mismatch costs time, never correctness.
#
# The tests' own files are compiled with less optimisation and line tables only: they are most
# of the build, the code they test keeps the release options, and a failure still names its line.
set(MD_TEST_CODE_OPTIONS -O1 -g1)
# Read from a precompiled header, the standard headers lose their system-header status in GCC 12,
# and with it the silence of its -Warray-bounds false positives in wmemcpy (std::wstring copies).
set(MD_PCH_OPTIONS -Wno-array-bounds -Wno-stringop-overread)
add_library(mdpch STATIC cmake/pch/pch.cpp)
target_include_directories(mdpch PRIVATE ${CMAKE_SOURCE_DIR})
target_precompile_headers(mdpch PRIVATE cmake/pch/windows_pch.h)
add_library(mdpch_tests STATIC cmake/pch/pch.cpp)
target_include_directories(mdpch_tests PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(mdpch_tests PRIVATE gtest)
target_compile_options(mdpch_tests PRIVATE ${MD_TEST_CODE_OPTIONS})
target_precompile_headers(mdpch_tests PRIVATE cmake/pch/tests_pch.h)

function(md_use_precompiled_headers)
  get_property(targets DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY)$" OR t MATCHES "^(mdpch|mdpch_tests|mdcore)$")
      continue()
    endif()
    get_target_property(sources ${t} SOURCES)
    set(cxx FALSE)
    set(other FALSE)
    foreach(s IN LISTS sources)
      if(s MATCHES "\\.cpp$")
        set(cxx TRUE)
      elseif(s MATCHES "\\.c$")
        set(other TRUE)
      endif()
    endforeach()
    if(NOT cxx OR other)
      continue()
    endif()
    get_target_property(libs ${t} LINK_LIBRARIES)
    target_compile_options(${t} PRIVATE ${MD_PCH_OPTIONS})
    if(libs MATCHES "(^|;)(GTest::)?(gtest|gtest_main|gmock|gmock_main)(;|$)")
      target_precompile_headers(${t} REUSE_FROM mdpch_tests)
      target_compile_options(${t} PRIVATE ${MD_TEST_CODE_OPTIONS})
    else()
      target_precompile_headers(${t} REUSE_FROM mdpch)
    endif()
  endforeach()
endfunction()
md_use_precompiled_headers()
