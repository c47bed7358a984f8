# Adds each listed folder of the calling folder that has a CMakeLists.txt, so a subsystem joins the
# build by creating its own folder and nothing else needs editing.
function(ulvaren_add_subdirectories)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
