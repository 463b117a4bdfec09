# krandle_library(<folder> [DEPENDS <folder>...] [LINKS <library>...])
#
# Makes the folder's object library, krandle_<folder> ("/" becomes "_"), from the folder's .cpp files.
# The layers are enforced through include paths: the library's code, and the code of whatever depends on
# it, includes the folder's headers as "<folder>/name.h" through a view of the source tree that holds
# this folder alone. A folder therefore sees only the folders it names in DEPENDS (and theirs), and an
# include of any other folder fails to build. Third-party libraries in LINKS are private: only this
# folder's code sees their headers.
function(krandle_library folder)
  cmake_parse_arguments(KL "" "" "DEPENDS;LINKS" ${ARGN})
  string(REPLACE "/" "_" name ${folder})
  set(target krandle_${name})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  add_library(${target} OBJECT ${sources})
  set(view ${CMAKE_BINARY_DIR}/include-views/${name})
  get_filename_component(parent ${view}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS ${view}/${folder})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${view}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${view})
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_compile_options(${target} PUBLIC ${KR_ARCH_FLAGS} ${KR_WARN_FLAGS})
  foreach(dep ${KL_DEPENDS})
    string(REPLACE "/" "_" depname ${dep})
    target_link_libraries(${target} PUBLIC krandle_${depname})
  endforeach()
  target_link_libraries(${target} PRIVATE ${KL_LINKS})
  set_property(GLOBAL APPEND PROPERTY KRANDLE_LIBRARIES ${target})
  set_property(GLOBAL APPEND PROPERTY KRANDLE_FOLDERS ${folder})
  krandle_layer_check(${target} "${KL_DEPENDS}" "${KL_LINKS}")
endfunction()

# Include views stop an upward include, but not an upward call through a function declared in a lower
# folder and defined in a higher one. So every folder is also linked on its own, with the folders it
# depends on and their third-party libraries, into a shared library that may leave nothing undefined:
# a call that reaches up a layer fails the build there. (Not in sanitizer builds, whose
# instrumentation leaves the sanitizer runtime's names for the executable to define.)
function(krandle_layer_check target depends links)
  set(closure ${target})
  foreach(dep ${depends})
    string(REPLACE "/" "_" depname ${dep})
    get_property(below GLOBAL PROPERTY KRANDLE_CLOSURE_krandle_${depname})
    get_property(belowLinks GLOBAL PROPERTY KRANDLE_LINKS_krandle_${depname})
    list(APPEND closure ${below})
    list(APPEND links ${belowLinks})
  endforeach()
  list(REMOVE_DUPLICATES closure)
  if(links)
    list(REMOVE_DUPLICATES links)
  endif()
  set_property(GLOBAL PROPERTY KRANDLE_CLOSURE_${target} ${closure})
  set_property(GLOBAL PROPERTY KRANDLE_LINKS_${target} ${links})
  if(KRANDLE_SANITIZE)
    return()
  endif()
  set(objects "")
  foreach(part ${closure})
    list(APPEND objects $<TARGET_OBJECTS:${part}>)
  endforeach()
  add_library(${target}_layer_check SHARED ${objects})
  set_target_properties(${target}_layer_check PROPERTIES LINKER_LANGUAGE CXX
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/layer-check)
  target_link_libraries(${target}_layer_check PRIVATE ${links})
  target_link_options(${target}_layer_check PRIVATE -Wl,--no-undefined)
endfunction()

# Adds a folder that has a CMakeLists.txt (which calls krandle_library). A subsystem folder whose code
# arrived without one is built with every lower layer visible until it gets its own.
function(krandle_add_folder folder)
  if(EXISTS ${CMAKE_SOURCE_DIR}/${folder}/CMakeLists.txt)
    add_subdirectory(${CMAKE_SOURCE_DIR}/${folder} ${CMAKE_BINARY_DIR}/${folder})
  else()
    file(GLOB sources ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    if(sources)
      krandle_library(${folder} DEPENDS ${ARGN})
    endif()
  endif()
endfunction()

# The krandle_<folder> libraries that exist so far, of the given folders.
function(krandle_existing out)
  set(found "")
  foreach(folder ${ARGN})
    string(REPLACE "/" "_" name ${folder})
    if(TARGET krandle_${name})
      list(APPEND found ${folder})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
