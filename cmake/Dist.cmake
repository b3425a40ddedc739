# What the run command starts and the installer ships: the programs without their debugging
# information, in <build>/dist with the extensions folder. The debugging information stays apart
# in <build>/dist-debug, named by each program's debug link, for crash analysis.
set(MD_DIST_DIR ${CMAKE_BINARY_DIR}/dist)
set(MD_DIST_DEBUG_DIR ${CMAKE_BINARY_DIR}/dist-debug)

set(MD_DIST_FILES)
function(md_dist_program target file)
  add_custom_command(OUTPUT ${MD_DIST_DIR}/${file} ${MD_DIST_DEBUG_DIR}/${file}.debug
    COMMAND ${CMAKE_COMMAND} -E make_directory ${MD_DIST_DIR} ${MD_DIST_DEBUG_DIR}
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}> ${file}.debug
    COMMAND ${CMAKE_STRIP} --strip-all -o ${MD_DIST_DIR}/${file} $<TARGET_FILE:${target}>
    COMMAND ${CMAKE_OBJCOPY} --add-gnu-debuglink=${file}.debug ${MD_DIST_DIR}/${file}
    WORKING_DIRECTORY ${MD_DIST_DEBUG_DIR}
    DEPENDS ${target}
    VERBATIM)
  set(MD_DIST_FILES ${MD_DIST_FILES} ${MD_DIST_DIR}/${file} PARENT_SCOPE)
endfunction()

md_dist_program(Melodeck Melodeck.exe)
md_dist_program(Sweepkit Sweepkit.exe)
md_dist_program(WebView2Loader WebView2Loader.dll)
# The runtime's X helper (a host program) goes beside the loader, where the runtime looks for it.
add_custom_command(OUTPUT ${MD_DIST_DIR}/md_xhost
  COMMAND ${CMAKE_COMMAND} -E make_directory ${MD_DIST_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${MD_XHOST} ${MD_DIST_DIR}/md_xhost
  DEPENDS md_xhost_helper ${MD_XHOST}
  VERBATIM)
list(APPEND MD_DIST_FILES ${MD_DIST_DIR}/md_xhost)

add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/dist-extensions.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${MD_DIST_DIR}/Extensions
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_BINARY_DIR}/Extensions ${MD_DIST_DIR}/Extensions
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/dist-extensions.stamp
  DEPENDS demo_files ${CMAKE_BINARY_DIR}/demo/index.html
  VERBATIM)
list(APPEND MD_DIST_FILES ${CMAKE_BINARY_DIR}/dist-extensions.stamp)
add_custom_target(dist ALL DEPENDS ${MD_DIST_FILES})
