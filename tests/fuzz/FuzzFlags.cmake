# The libFuzzer build (clang only): every library carries the fuzzer's coverage hooks and
# the address and undefined-behaviour sanitizers; tests/fuzz links each harness with the
# fuzzer's main.
option(TALLMOOR_FUZZ "Build the libFuzzer harnesses in tests/fuzz (needs clang)" OFF)
if(TALLMOOR_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TALLMOOR_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++)")
  endif()
  # clang 14 cannot emit the function-type check next to the fuzzer's coverage hooks
  # ("Cannot represent a difference across sections"): that one check is left out.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function
                      -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
