# Native 32-bit Linux (i686) with the system's g++ -m32 (Debian's g++-multilib).
# Its programs run directly where the kernel starts 32-bit processes, else
# under user-mode emulation (qemu-i386 -cpu max): each configuration asks the
# machine and keeps the answer in QUARIX_LINUX32_RUNNER (direct, qemu or none)
# with the reason in QUARIX_LINUX32_WHY.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_C_FLAGS_INIT -m32)
set(CMAKE_CXX_FLAGS_INIT -m32)
set(CMAKE_EXE_LINKER_FLAGS_INIT -m32)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -m32)
set(CMAKE_MODULE_LINKER_FLAGS_INIT -m32)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)

get_property(quarix_in_try_compile GLOBAL PROPERTY IN_TRY_COMPILE)
if(NOT quarix_in_try_compile)
    set(probe_dir ${CMAKE_BINARY_DIR}/linux32-probe)
    file(MAKE_DIRECTORY ${probe_dir})
    # It prints its pointer width: a shell that takes over a program the
    # kernel refuses prints no such thing.
    file(WRITE ${probe_dir}/probe.cpp "#include <cstdio>\nint main() { std::printf(\"%u\", unsigned(sizeof(void*) * 8)); }\n")
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -m32 probe.cpp -o probe WORKING_DIRECTORY ${probe_dir}
                    RESULT_VARIABLE built ERROR_VARIABLE build_error)
    if(NOT built EQUAL 0)
        set(runner none)
        set(why "g++ -m32 builds no program (is g++-multilib installed?): ${build_error}")
    else()
        execute_process(COMMAND ${probe_dir}/probe OUTPUT_VARIABLE direct ERROR_QUIET)
        if(direct STREQUAL "32")
            set(runner direct)
            set(why "this machine starts 32-bit processes")
        else()
            execute_process(COMMAND qemu-i386 -cpu max ${probe_dir}/probe OUTPUT_VARIABLE emulated ERROR_QUIET)
            if(emulated STREQUAL "32")
                set(runner qemu)
                set(why "this machine does not start 32-bit processes: a g++ -m32 program does not run")
            else()
                set(runner none)
                set(why "this machine does not start 32-bit processes and qemu-i386 -cpu max does not run a g++ -m32 program either (is qemu-user installed?)")
            endif()
        endif()
    endif()
    set(QUARIX_LINUX32_RUNNER ${runner} CACHE STRING "How 32-bit programs run here: direct, qemu or none" FORCE)
    set(QUARIX_LINUX32_WHY ${why} CACHE STRING "Why QUARIX_LINUX32_RUNNER is what it is" FORCE)
endif()
if(QUARIX_LINUX32_RUNNER STREQUAL "qemu")
    # LeakSanitizer stops the other threads at exit through ptrace, which
    # qemu-user does not emulate: it would spin for minutes. The x86-64 build
    # looks for leaks. (The sanitizers read their options from
    # /proc/self/environ, the emulator's own environment.)
    set(CMAKE_CROSSCOMPILING_EMULATOR env ASAN_OPTIONS=detect_leaks=0 qemu-i386 -cpu max)
endif()
