// One fuzz target: the libFuzzer entry point, also driven by ReplayMain.cpp where libFuzzer is not available.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int* ioArgc, char*** ioArgv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize);

// A folder of this process's own for targets that must go through files: in memory where the system offers it.
inline std::filesystem::path FuzzScratchPath(const std::string& inName)
{
    std::error_code ec;
    const std::filesystem::path shm = "/dev/shm";
    return (std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path())
        / ("boatgame-fuzz-" + inName + "-" + std::to_string(::getpid()));
}
