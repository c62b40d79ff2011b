# Registers a GoogleTest executable with CTest as one entry per test suite,
# a suite of many tests split into shards, instead of one process per test:
# starting a sanitized process (or one under qemu-i386) costs more than most
# of its tests. The suites are listed when CTest starts, anew whenever the
# executable is newer than the list; each entry selects its suite by a
# filter, so the tests that a suite makes from files (the known answers)
# follow those files at the next run without a relink.
#
# Each entry writes GoogleTest's XML report to test-results/ in the build
# tree, which the test command reads to count the tests inside the entries.
# A failure names its test in the entry's output; a hang times out the entry,
# whose output ends with the "[ RUN ]" line of the test that hung.

# Cached, as the function is called from folders outside this file's scope.
set(QUARIX_TEST_GROUPS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/TestGroupsList.cmake CACHE INTERNAL "")
# At most this many tests run in one process.
set(QUARIX_TEST_GROUP_SIZE 60 CACHE INTERNAL "")

function(quarix_add_test_groups target)
    set(prefix ${CMAKE_CURRENT_BINARY_DIR}/${target})
    get_property(emulator TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR)
    if(NOT emulator AND CMAKE_CROSSCOMPILING_EMULATOR)
        set(emulator ${CMAKE_CROSSCOMPILING_EMULATOR})
    endif()
    # Runs at CTest's start: lists the suites when the executable changed,
    # then registers their entries.
    file(GENERATE OUTPUT ${prefix}_include.cmake CONTENT
"set(quarix_exe \"$<TARGET_FILE:${target}>\")
set(quarix_list \"${prefix}_groups.cmake\")
if(NOT EXISTS \"\${quarix_list}\" OR \"\${quarix_exe}\" IS_NEWER_THAN \"\${quarix_list}\"
   OR \"${QUARIX_TEST_GROUPS_SCRIPT}\" IS_NEWER_THAN \"\${quarix_list}\")
    set(quarix_target \"${target}\")
    set(quarix_emulator \"${emulator}\")
    set(quarix_workdir \"${CMAKE_CURRENT_BINARY_DIR}\")
    set(quarix_results \"${CMAKE_BINARY_DIR}/test-results\")
    set(quarix_group_size ${QUARIX_TEST_GROUP_SIZE})
    include(\"${QUARIX_TEST_GROUPS_SCRIPT}\")
endif()
include(\"\${quarix_list}\")
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${prefix}_include.cmake)
endfunction()
