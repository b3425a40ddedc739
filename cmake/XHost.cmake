# The X helper of windowed hosting under Wine is a host program: it is compiled with the host's
# own C compiler against libX11 and placed beside the runtime, which starts it by its path.
find_program(MD_HOST_CC NAMES cc gcc REQUIRED NO_CMAKE_FIND_ROOT_PATH)
set(MD_XHOST ${CMAKE_BINARY_DIR}/md_xhost)
add_custom_command(OUTPUT ${MD_XHOST}
  COMMAND ${MD_HOST_CC} -std=c11 -O2 -Wall -Wextra -Werror -o ${MD_XHOST}
    ${CMAKE_SOURCE_DIR}/runtime/x11/md_xhost.c -lX11
  DEPENDS ${CMAKE_SOURCE_DIR}/runtime/x11/md_xhost.c
  COMMENT "Building the X helper md_xhost with the host compiler"
  VERBATIM)
add_custom_target(md_xhost_helper DEPENDS ${MD_XHOST})
