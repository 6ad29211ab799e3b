# Build conventions shared by every folder of the project.
include_guard(GLOBAL)

add_compile_options(-Wall -Wextra -ffp-contract=off)
# g++ 12 at -O2 takes a literal joined to a std::string (`"p" + std::to_string(n)`), inlined, for an
# overlapping copy of an impossible size: a false alarm of that release, not a fault here.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-restrict>)
endif()
# The executable finds its Resources folder beside itself.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

if(LUD_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  # The standard library checks its own indexes too: one past the end of an array inside an object
  # is memory AddressSanitizer holds for valid.
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  add_link_options(-fsanitize=address,undefined)
endif()
# ThreadSanitizer, for a tree of its own (it cannot be combined with AddressSanitizer): the network
# tests run there, e.g. -DLUD_TSAN=ON -DLUD_SUBSYSTEMS="core;platform;math;script;network".
option(LUD_TSAN "Build with ThreadSanitizer" OFF)
if(LUD_TSAN)
  if(LUD_SANITIZE)
    message(FATAL_ERROR "LUD_TSAN and LUD_SANITIZE exclude each other")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  # The core replaces the global allocation operators, which ThreadSanitizer's runtime defines too
  # (strongly, unlike AddressSanitizer's); both end in the runtime's malloc, so either may win.
  add_link_options(-fsanitize=thread LINKER:--allow-multiple-definition)
endif()

# lud_without_tsan(<target>...): the targets are compiled and linked without ThreadSanitizer, for a
# build tool that runs during the build (the resource generator: cairo's own locking, which the
# sanitizer cannot see into, would make it exit with 66 and fail the step). What they link must be
# built without it too.
function(lud_without_tsan)
  foreach(target IN LISTS ARGN)
    foreach(property COMPILE_OPTIONS LINK_OPTIONS)
      get_target_property(options ${target} ${property})
      if(options)
        list(REMOVE_ITEM options -fsanitize=thread "LINKER:--allow-multiple-definition")
        set_target_properties(${target} PROPERTIES ${property} "${options}")
      endif()
    endforeach()
  endforeach()
endfunction()
if(LUD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "LUD_FUZZ needs clang")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

find_package(PkgConfig REQUIRED)
pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.1)

if(LUD_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

# lud_add_library(<name> SOURCES ... DEPS ...)
function(lud_add_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
endfunction()

# Static class registrations live in translation units nobody references by symbol, so every
# executable takes the project's libraries whole: lud_finalize_links (called once every folder is in)
# puts each lud_ library of the executable's dependency closure once inside --whole-archive, ahead of
# the ordinary link line, which then finds everything already defined.
function(lud_link_whole target)
  target_link_libraries(${target} PRIVATE ${ARGN})
  set_property(GLOBAL APPEND PROPERTY LUD_WHOLE_TARGETS ${target})
endfunction()

function(lud_collect_libraries target out)
  set(seen ${${out}})
  get_target_property(deps ${target} LINK_LIBRARIES)
  if(NOT deps)
    return()
  endif()
  foreach(dep IN LISTS deps)
    if(dep MATCHES "^lud_" AND TARGET ${dep} AND NOT dep IN_LIST seen)
      list(APPEND seen ${dep})
      lud_collect_libraries(${dep} seen)
    endif()
  endforeach()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# lud_uses_resources(<target> ...): the targets open the generated Resources folder, so building one
# builds the folder first. The generator's target is defined in a folder read after most of its users,
# so lud_finalize_resources adds the dependencies once every folder is in (skipping targets that this
# configuration does not build).
function(lud_uses_resources)
  set_property(GLOBAL APPEND PROPERTY LUD_RESOURCE_USERS ${ARGN})
endfunction()

function(lud_finalize_resources)
  if(NOT TARGET lud_resources)
    return()
  endif()
  get_property(users GLOBAL PROPERTY LUD_RESOURCE_USERS)
  foreach(user IN LISTS users)
    if(TARGET ${user})
      add_dependencies(${user} lud_resources)
    endif()
  endforeach()
endfunction()

function(lud_finalize_links)
  get_property(targets GLOBAL PROPERTY LUD_WHOLE_TARGETS)
  foreach(target IN LISTS targets)
    set(libraries "")
    lud_collect_libraries(${target} libraries)
    if(libraries)
      set(files "")
      foreach(library IN LISTS libraries)
        list(APPEND files "$<TARGET_FILE:${library}>")
      endforeach()
      target_link_options(${target} PRIVATE "LINKER:--whole-archive" ${files} "LINKER:--no-whole-archive")
    endif()
  endforeach()
endfunction()

# lud_add_executable(<name> SOURCES ... DEPS ...)
function(lud_add_executable name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  lud_link_whole(${name} ${A_DEPS})
endfunction()

# What a LONG test gets (lud_add_test), and any other test of that length. It may run past the suite's
# own limit on a slow machine, and starts first so that it does not lengthen the run at its end. The
# longest, the whole game, takes over 7 minutes alone in the sanitizer build and over 17 on a core that
# three busy programs share: the limit is for a machine several times slower than that.
set(LUD_LONG_TEST_PROPERTIES TIMEOUT 7200 COST 100000)

# lud_add_test(<name> [LONG] [RESOURCE_LOCK <resource>] SOURCES ... DEPS ... [LABELS ...])
function(lud_add_test name)
  if(NOT LUD_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "LONG" "RESOURCE_LOCK" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  lud_link_whole(${name} ${A_DEPS})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
  # The test script also exports LIBGL_ALWAYS_SOFTWARE=1 and runs everything under Xvfb.
  set(props ENVIRONMENT "ALSOFT_DRIVERS=null")
  if(A_LABELS)
    list(APPEND props LABELS "${A_LABELS}")
  endif()
  # RESOURCE_LOCK: the cases share something outside the process (a folder beside the programs), so
  # ctest runs no two of them at once.
  if(A_RESOURCE_LOCK)
    list(APPEND props RESOURCE_LOCK "${A_RESOURCE_LOCK}")
  endif()
  # LONG: a test that plays through much of the game.
  if(A_LONG)
    list(APPEND props ${LUD_LONG_TEST_PROPERTIES})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
    PROPERTIES ${props})
endfunction()

# lud_add_fuzzer(<name> [MANUAL] SOURCES ... DEPS ...): a libFuzzer target; its seeds live in
# fuzz/corpus/<name>/. MANUAL builds it without adding it to the test script's runs (for a target
# whose open findings are being worked on).
function(lud_add_fuzzer name)
  if(NOT LUD_FUZZ)
    return()
  endif()
  cmake_parse_arguments(A "MANUAL" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  lud_link_whole(${name} ${A_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  if(NOT A_MANUAL)
    set_property(GLOBAL APPEND PROPERTY LUD_FUZZERS ${name})
  endif()
endfunction()

# lud_add_bench(<name> SOURCES ... DEPS ...)
function(lud_add_bench name)
  if(NOT LUD_BENCH)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${A_SOURCES})
  lud_link_whole(${name} ${A_DEPS})
  target_link_libraries(${name} PRIVATE benchmark::benchmark)
endfunction()

# lud_pin_stored_forms(<folder> <source>...): the sources' stored-bytes tables find the bytes of each
# pinned stored form in <folder> (relative to the calling folder), beside its pin
# (core/testing/Core_StoredPins.h).
function(lud_pin_stored_forms folder)
  set_source_files_properties(${ARGN} PROPERTIES
    COMPILE_DEFINITIONS LUD_STORED_FORMS="${CMAKE_CURRENT_SOURCE_DIR}/${folder}")
endfunction()
