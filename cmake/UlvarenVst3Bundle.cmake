# Builds a VST 3 bundle: NAME.vst3/Contents/x86_64-linux/NAME.so plus Contents/Resources, with
# every symbol hidden except the module entry points. Hosts require the .so to carry the
# bundle's own name and to sit in exactly that folder.
#
#   ulvaren_add_vst3_bundle(target NAME name SOURCES src... [LIBS lib...] [RESOURCES file...]
#                           [OUTPUT_DIRECTORY dir])
#
# The bundle lands in OUTPUT_DIRECTORY (default: the calling folder's binary folder); its path
# is stored in the target property VST3_BUNDLE_DIR. LIBS must include ulvaren_vst3, whose
# module_exports.cpp supplies the exports.
set(ULVAREN_VST3_EXPORTS_MAP ${CMAKE_BINARY_DIR}/vst3_exports.map)
file(WRITE ${ULVAREN_VST3_EXPORTS_MAP} "{\n  global:\n    GetPluginFactory;\n    ModuleEntry;\n    ModuleExit;\n    InitDll;\n    ExitDll;\n  local:\n    *;\n};\n")

function(ulvaren_add_vst3_bundle target)
  cmake_parse_arguments(ARG "" "NAME;OUTPUT_DIRECTORY" "SOURCES;LIBS;RESOURCES" ${ARGN})
  if(NOT ARG_NAME)
    message(FATAL_ERROR "ulvaren_add_vst3_bundle(${target}): NAME is required")
  endif()
  if(NOT ARG_OUTPUT_DIRECTORY)
    set(ARG_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  set(bundle ${ARG_OUTPUT_DIRECTORY}/${ARG_NAME}.vst3)

  add_library(${target} MODULE ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    OUTPUT_NAME ${ARG_NAME}
    SUFFIX ".so"
    LIBRARY_OUTPUT_DIRECTORY ${bundle}/Contents/x86_64-linux
    CXX_VISIBILITY_PRESET hidden
    C_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    VST3_BUNDLE_DIR ${bundle})
  # The exports live in a static library: name them undefined so the linker pulls them in, and
  # let the version script hide everything else (also what static libraries bring along).
  target_link_options(${target} PRIVATE
    -Wl,--undefined=GetPluginFactory -Wl,--undefined=ModuleEntry -Wl,--undefined=ModuleExit
    -Wl,--undefined=InitDll -Wl,--undefined=ExitDll
    -Wl,--version-script=${ULVAREN_VST3_EXPORTS_MAP}
    -Wl,--no-undefined -Wl,-z,defs)

  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${bundle}/Contents/Resources
    VERBATIM)
  foreach(resource ${ARG_RESOURCES})
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${resource} ${bundle}/Contents/Resources/
      VERBATIM)
  endforeach()
endfunction()
