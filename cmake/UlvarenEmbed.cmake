# Turns a file into a C++ byte array at build time, so resources (fonts, the logo) travel inside
# the binary that uses them.
#   ulvaren_embed_file(target INPUT path SYMBOL name)
# adds to target a generated source that defines, in the global namespace,
#   extern const unsigned char name[];        // the file's bytes
#   extern const std::size_t name_size;       // their count
# The array carries one extra 0 byte after the data, so text resources can be read as C strings.
set(ULVAREN_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/embed_file.cmake)

function(ulvaren_embed_file target)
  cmake_parse_arguments(ARG "" "INPUT;SYMBOL" "" ${ARGN})
  if(NOT ARG_INPUT OR NOT ARG_SYMBOL)
    message(FATAL_ERROR "ulvaren_embed_file needs INPUT and SYMBOL")
  endif()
  if(NOT EXISTS ${ARG_INPUT})
    message(FATAL_ERROR "ulvaren_embed_file: ${ARG_INPUT} does not exist")
  endif()
  set(output ${CMAKE_CURRENT_BINARY_DIR}/embedded/${ARG_SYMBOL}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${ARG_INPUT} -DOUTPUT=${output} -DSYMBOL=${ARG_SYMBOL}
            -P ${ULVAREN_EMBED_SCRIPT}
    DEPENDS ${ARG_INPUT} ${ULVAREN_EMBED_SCRIPT}
    COMMENT "Embedding ${ARG_INPUT} as ${ARG_SYMBOL}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()
