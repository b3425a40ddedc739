# libjpeg-turbo with its SIMD code, built for Windows from Debian's source tarball, which
# scripts/setup.sh fetches and checks: the screencast's frames decode in a tenth of the time
# Wine's imaging library takes.
include(ExternalProject)
find_program(MD_NASM nasm REQUIRED)
set(MD_JPEG_TARBALL ${CMAKE_SOURCE_DIR}/.deps/libjpeg-turbo_2.1.5.orig.tar.gz)
if(NOT EXISTS ${MD_JPEG_TARBALL})
  message(FATAL_ERROR "${MD_JPEG_TARBALL} is missing: run scripts/setup.sh")
endif()
set(MD_JPEG_PREFIX ${CMAKE_BINARY_DIR}/libjpeg-turbo)
set(MD_JPEG_LIBRARY ${MD_JPEG_PREFIX}/build/libjpeg.a)
ExternalProject_Add(libjpeg_turbo_build
  URL ${MD_JPEG_TARBALL}
  URL_HASH SHA256=254f3642b04e309fee775123133c6464181addc150499561020312ec61c1bf7c
  DOWNLOAD_EXTRACT_TIMESTAMP ON
  PREFIX ${MD_JPEG_PREFIX}
  BINARY_DIR ${MD_JPEG_PREFIX}/build
  CMAKE_ARGS -Wno-dev -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE} -DCMAKE_BUILD_TYPE=Release
    -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF -DWITH_SIMD=ON
    -DCMAKE_ASM_NASM_COMPILER=${MD_NASM} -DCMAKE_INSTALL_PREFIX=<INSTALL_DIR>
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target jpeg-static
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${MD_JPEG_LIBRARY}
  LOG_CONFIGURE ON LOG_BUILD ON LOG_OUTPUT_ON_FAILURE ON
)
ExternalProject_Get_Property(libjpeg_turbo_build SOURCE_DIR)
# The include folders must exist when the imported target is defined, before the extraction.
file(MAKE_DIRECTORY ${SOURCE_DIR} ${MD_JPEG_PREFIX}/build)
add_library(mdjpeg STATIC IMPORTED GLOBAL)
set_target_properties(mdjpeg PROPERTIES IMPORTED_LOCATION ${MD_JPEG_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES "${SOURCE_DIR};${MD_JPEG_PREFIX}/build")
add_dependencies(mdjpeg libjpeg_turbo_build)
