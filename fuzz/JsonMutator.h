// A structure-aware mutator for targets that read JSON: most random byte edits only break the syntax, so valid
// inputs are changed as documents (values swapped for awkward ones, members removed, doubled or nested).
#pragma once

#include <cstddef>
#include <cstdint>

// libFuzzer's own byte mutator (ReplayMain.cpp provides one where libFuzzer is absent).
extern "C" size_t LLVMFuzzerMutate(uint8_t* ioData, size_t inSize, size_t inMaxSize);

// Mutates ioData in place as JSON when it parses, else as bytes; returns the new size (at most inMaxSize).
size_t MutateJson(uint8_t* ioData, size_t inSize, size_t inMaxSize, unsigned inSeed);

// Targets that read JSON define libFuzzer's custom-mutator hook with this.
#define BOATGAME_JSON_MUTATOR                                                                                    \
    extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* ioData, size_t inSize, size_t inMaxSize, unsigned inSeed) \
    {                                                                                                            \
        return MutateJson(ioData, inSize, inMaxSize, inSeed);                                                    \
    }
