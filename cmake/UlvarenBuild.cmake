# Compiler settings shared by every target, and the small helpers the folder CMakeLists use.

# The DSP has exact expectations (bit-identical paths, non-finite checks): no contraction, no fast-math.
add_compile_options(-ffp-contract=off -fno-fast-math -Wall -Wextra)
if(ULVAREN_WERROR)
  add_compile_options(-Werror)
endif()

if(ULVAREN_SANITIZE AND ULVAREN_SANITIZE_THREAD)
  message(FATAL_ERROR "The address and the thread sanitizer cannot share one build")
endif()
if(ULVAREN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer -O1 -g)
  add_link_options(-fsanitize=address,undefined)
endif()
if(ULVAREN_SANITIZE_THREAD)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer -O1 -g)
  add_link_options(-fsanitize=thread)
endif()

find_package(PkgConfig REQUIRED)

# One static library from every source file of the calling folder (and of its subfolders with
# RECURSE, for a subsystem grouped into folders of its own; EXCLUDE names subfolders that belong
# to another target).
#   ulvaren_add_library(name [RECURSE] [EXCLUDE folder...] [DEPS lib...])
function(ulvaren_add_library name)
  cmake_parse_arguments(ARG "RECURSE" "" "EXCLUDE;DEPS" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  foreach(folder ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${folder}/")
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# One GoogleTest program from every *_test.cpp of the calling folder (and of its subfolders with
# RECURSE), registered with ctest.
#   ulvaren_add_test_suite(name [RECURSE] [LIBS lib...] [LABELS label...] [SOURCES extra...])
function(ulvaren_add_test_suite name)
  cmake_parse_arguments(ARG "RECURSE" "" "LIBS;LABELS;SOURCES" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  else()
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  endif()
  if(NOT tests)
    return()
  endif()
  add_executable(${name} ${tests} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} ulvaren_test_main GTest::gtest GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES LABELS "${ARG_LABELS}")
endfunction()

# One Google Benchmark program per bench/*.cpp file, named bench_<stem>.
function(ulvaren_add_benchmark file)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  get_filename_component(stem ${file} NAME_WE)
  add_executable(bench_${stem} ${file})
  target_link_libraries(bench_${stem} PRIVATE ${ARG_LIBS} benchmark::benchmark)
endfunction()
