# Included by CTest (see TestGroups.cmake) with quarix_exe, quarix_list,
# quarix_target, quarix_emulator, quarix_workdir, quarix_results and
# quarix_group_size set: lists the executable's suites and writes one
# add_test() per suite, or per shard of a suite of more than
# quarix_group_size tests, to quarix_list.

execute_process(COMMAND ${quarix_emulator} "${quarix_exe}" --gtest_list_tests
                WORKING_DIRECTORY "${quarix_workdir}"
                OUTPUT_VARIABLE listing ERROR_VARIABLE listing_error RESULT_VARIABLE status TIMEOUT 120)

set(lines "")
if(NOT status EQUAL 0)
    # An entry that fails with what the listing printed, rather than no entry.
    set(report "${quarix_list}.error.txt")
    file(WRITE "${report}" "${quarix_exe} --gtest_list_tests failed (${status}):\n${listing}\n${listing_error}\n")
    string(APPEND lines "add_test([==[${quarix_target}:listing]==] sh -c [==[cat \"$0\"; exit 1]==] [==[${report}]==])\n")
    file(WRITE "${quarix_list}" "${lines}")
    return()
endif()

# The listing: a suite's line ends with a dot ("Suite." or "Suite.  # TypeParam
# = ..."), its tests' lines are indented.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" listing "${listing}")
set(suites "")
foreach(line IN LISTS listing)
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
        set(suite "${CMAKE_MATCH_1}")
        list(APPEND suites "${suite}")
        set(count_${suite} 0)
    elseif(line MATCHES "^  [^ ]" AND DEFINED suite)
        math(EXPR count_${suite} "${count_${suite}} + 1")
    endif()
endforeach()

foreach(suite IN LISTS suites)
    set(tests ${count_${suite}})
    if(tests EQUAL 0)
        continue()
    endif()
    math(EXPR shards "(${tests} + ${quarix_group_size} - 1) / ${quarix_group_size}")
    foreach(shard RANGE 1 ${shards})
        set(name "${quarix_target}:${suite}")
        if(shards GREATER 1)
            string(APPEND name ":${shard}/${shards}")
        endif()
        # The report is named after the entry, every character but letters
        # and digits an underscore (the test command finds it so).
        string(REGEX REPLACE "[^A-Za-z0-9]" "_" report "${name}")
        set(xml "${quarix_results}/${report}")
        set(command "")
        foreach(part IN LISTS quarix_emulator)
            string(APPEND command " [==[${part}]==]")
        endforeach()
        string(APPEND lines "add_test([==[${name}]==]${command} [==[${quarix_exe}]==] [==[--gtest_filter=${suite}.*]==] "
                            "--gtest_color=no [==[--gtest_output=xml:${xml}.xml]==])\n")
        string(APPEND lines "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${quarix_workdir}]==]")
        if(shards GREATER 1)
            math(EXPR index "${shard} - 1")
            string(APPEND lines " ENVIRONMENT [==[GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}]==]")
        endif()
        string(APPEND lines ")\n")
    endforeach()
endforeach()
file(WRITE "${quarix_list}" "${lines}")
