# Delay-loaded imports: a program that can run with administrator rights from a folder that users
# may write to must not load a library from that folder before it has restricted the search
# (SetDefaultDllDirectories in its entry point). Libraries that are not known DLLs are searched
# in the program's own folder first when they load with the process, so they load on first use
# instead, through import libraries of dlltool's delay kind made from mingw's own.
find_program(MD_DLLTOOL NAMES x86_64-w64-mingw32-dlltool REQUIRED)
find_program(MD_NM NAMES x86_64-w64-mingw32-nm REQUIRED)

# md_delay_load(<target> <library>...): <library> as in "-l<library>" (its DLL is <library>.dll).
function(md_delay_load target)
  set(folder ${CMAKE_BINARY_DIR}/delayload)
  set(delays)
  foreach(library ${ARGN})
    find_file(MD_IMPORT_${library} lib${library}.a PATHS /usr/x86_64-w64-mingw32/lib NO_DEFAULT_PATH REQUIRED)
    set(delay ${folder}/lib${library}_delay.a)
    if(NOT TARGET delayload_${library})
      add_custom_command(OUTPUT ${delay}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND ${CMAKE_COMMAND} -DNM=${MD_NM} -DIMPORT=${MD_IMPORT_${library}} -DDLL=${library}.dll
                -DDEF=${folder}/${library}.def -P ${CMAKE_SOURCE_DIR}/cmake/MakeDef.cmake
        COMMAND ${MD_DLLTOOL} -d ${folder}/${library}.def -y ${delay}
        DEPENDS ${MD_IMPORT_${library}} ${CMAKE_SOURCE_DIR}/cmake/MakeDef.cmake
        VERBATIM)
      add_custom_target(delayload_${library} DEPENDS ${delay})
    endif()
    add_dependencies(${target} delayload_${library})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${delay})
    list(APPEND delays ${delay})
  endforeach()
  # Whole, ahead of everything: their stubs must win over the ordinary import libraries that the
  # toolkit's libraries name. One option, as the same flag given twice would be merged away.
  list(JOIN delays " " delays)
  target_link_options(${target} PRIVATE "SHELL:-Wl,--whole-archive ${delays} -Wl,--no-whole-archive")
endfunction()
