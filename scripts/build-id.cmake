# Writes the program's build id: the SHA-256 of every source file under src/ (its path and its
# content's SHA-256, in path order), so two programs share an id exactly when they were built
# from the same sources, whatever the commit or the machine. Run by the build (CMakeLists.txt):
#   cmake -DSOURCE_DIR=<repository> -DOUTPUT=<file.cpp> -P scripts/build-id.cmake
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.h)
list(SORT sources)
set(listing "")
foreach(source ${sources})
  file(SHA256 ${SOURCE_DIR}/${source} hash)
  string(APPEND listing "${source} ${hash}\n")
endforeach()
string(SHA256 id "${listing}")
set(text "// Written by scripts/build-id.cmake; not kept in the repository.\n#include \"app/replay/BuildId.h\"\n\nnamespace sizeway {\n\nstd::string_view BuildId() {\n    return \"${id}\";\n}\n\n}  // namespace sizeway\n")
set(old "")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUTPUT} "${text}")
endif()
