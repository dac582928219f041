# QK_SANITIZE=address builds everything with AddressSanitizer and UndefinedBehaviorSanitizer;
# QK_SANITIZE=thread with ThreadSanitizer. Applied globally so that every library agrees.
#
# QK_BUILD_FUZZ adds libFuzzer's coverage instrumentation to the engine's libraries in the same
# build, so that one clang build serves both the sanitizer test run and the fuzz targets (fuzz/).
if(QK_SANITIZE STREQUAL "address")
  add_compile_definitions(QK_SANITIZED=1 QK_ASAN=1)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif(QK_SANITIZE STREQUAL "thread")
  add_compile_definitions(QK_SANITIZED=1 QK_TSAN=1)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT QK_SANITIZE STREQUAL "")
  message(FATAL_ERROR "QK_SANITIZE must be empty, 'address' or 'thread'")
endif()

if(QK_BUILD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang" OR NOT QK_SANITIZE STREQUAL "address")
    message(FATAL_ERROR "QK_BUILD_FUZZ needs clang (CC=clang CXX=clang++) and QK_SANITIZE=address")
  endif()
endif()
# The fuzz targets drive the engine (every chunk reader, the interpreter) and its layers: only
# those libraries carry libFuzzer's coverage instrumentation, which adds half again to the
# sanitizers' compile time; tests, tools and the game compile without it.
function(qk_fuzz_coverage target)
  if(QK_BUILD_FUZZ)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

# Reports need file and line, not variables: sanitized builds carry line tables only.
if(NOT QK_SANITIZE STREQUAL "")
  add_compile_options(${QK_LINE_TABLES_ONLY})
endif()
