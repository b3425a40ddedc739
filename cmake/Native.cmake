# Native Linux build of the portable core: its tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the libFuzzer targets (clang).
option(MD_SANITIZE "Build with ASan and UBSan" ON)
option(MD_FUZZ "Build the libFuzzer targets" ON)
set(MD_FUZZ_SECONDS 10 CACHE STRING "Seconds each fuzz target runs under ctest")

if(MD_SANITIZE)
  set(md_sanitize -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${md_sanitize})
  add_link_options(${md_sanitize})
endif()

set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

add_executable(core_tests ${MD_CORE_TEST_SOURCES})
target_link_libraries(core_tests PRIVATE mdcore GTest::gtest_main)
add_test(NAME core_tests COMMAND core_tests)

if(MD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The fuzz targets need clang (configure with CXX=clang++ or -DMD_FUZZ=OFF)")
  endif()
  # The core again, with coverage feedback for the fuzzer.
  get_target_property(md_core_sources mdcore SOURCES)
  add_library(mdcore_fuzz STATIC ${md_core_sources})
  target_include_directories(mdcore_fuzz PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(mdcore_fuzz PRIVATE -fsanitize=fuzzer-no-link)
  set(MD_FUZZ_TARGETS version_parse registry_location command_line expand_environment icon_location
    image_digest_ranges text_layout removal_guard pipe_messages)
  foreach(target ${MD_FUZZ_TARGETS})
    add_executable(fuzz_${target} tests/fuzz/${target}.cpp)
    target_compile_options(fuzz_${target} PRIVATE -fsanitize=fuzzer)
    target_link_options(fuzz_${target} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(fuzz_${target} PRIVATE mdcore_fuzz)
    # A short bounded run is part of the test command; scripts/fuzz.sh runs longer.
    # New inputs go to the first corpus folder, in the build tree; the seeds stay as they are.
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/corpus/${target})
    add_test(NAME fuzz_${target}
      COMMAND fuzz_${target} -max_total_time=${MD_FUZZ_SECONDS} -rss_limit_mb=2048
              ${CMAKE_BINARY_DIR}/corpus/${target} ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${target})
  endforeach()
endif()
