# cmake -DFUZZER=... -DOUT=... -DSOURCE_DIR=... -P run-fuzzer.cmake
# Runs the configuration-reader fuzzer on the test fixtures for
# FUZZ_SECONDS (default 60) and prints its summary. A crash, hang, leak or
# sanitizer report fails the run, with the end of the log, and leaves the
# input in OUT/artifacts/: add it to tests/fixtures/config/.
set(seconds 60)
if(DEFINED ENV{FUZZ_SECONDS})
  set(seconds "$ENV{FUZZ_SECONDS}")
endif()
# New inputs the fuzzer finds go to a corpus of this build; the fixtures
# stay as they are.
file(MAKE_DIRECTORY "${OUT}/corpus" "${OUT}/artifacts")
set(log "${OUT}/fuzz.log")
execute_process(
  COMMAND "${FUZZER}" -max_total_time=${seconds} -timeout=10
          -rss_limit_mb=2048 -max_len=4096 -print_final_stats=1
          "-dict=${SOURCE_DIR}/tests/fuzz/yaml.dict"
          "-artifact_prefix=${OUT}/artifacts/"
          "${OUT}/corpus" "${SOURCE_DIR}/tests/fixtures/config"
  OUTPUT_FILE "${log}" ERROR_FILE "${log}"
  RESULT_VARIABLE status)
file(STRINGS "${log}" summary REGEX
     "^(#[0-9]+[ \t]+(INITED|DONE)|Done|stat::|==[0-9]+==|SUMMARY|artifact_prefix|Test unit written)")
string(REPLACE ";" "\n" summary "${summary}")
message("${summary}")
if(NOT status EQUAL 0)
  # The end of the log holds the report and the input that caused it.
  file(READ "${log}" text)
  string(LENGTH "${text}" length)
  if(length GREATER 6000)
    math(EXPR start "${length} - 6000")
    string(SUBSTRING "${text}" ${start} -1 text)
  endif()
  message(FATAL_ERROR
    "the fuzzer failed with status ${status}; the end of its log:\n${text}")
endif()
