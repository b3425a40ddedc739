# A module-definition file listing what an import library imports: cmake -DNM= -DIMPORT= -DDLL=
# -DDEF= -P MakeDef.cmake
execute_process(COMMAND ${NM} ${IMPORT} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL " I __imp_[A-Za-z0-9_@]+" imports "${symbols}")
list(TRANSFORM imports REPLACE " I __imp_" "")
list(REMOVE_DUPLICATES imports)
# Interface and library identifiers are data that libuuid defines, not functions of the DLL.
list(FILTER imports EXCLUDE REGEX "^(IID|LIBID|CLSID)_")
list(SORT imports)
list(JOIN imports "\n" lines)
file(WRITE ${DEF} "LIBRARY ${DLL}\nEXPORTS\n${lines}\n")
