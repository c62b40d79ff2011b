// The hash classes under test, by name: each algorithm's tests register how
// to make a fresh object, and the shared tests (known answers, clone and
// split invariance) run over every registered name.
#pragma once

#include "hash/core/HkIHash.h"

#include <functional>
#include <string>
#include <vector>

using HashMaker = std::function<Ref<IHash>()>;

bool RegisterHashMaker(const std::string& name, HashMaker maker);
// The maker registered under `name`, or an empty function.
HashMaker FindHashMaker(const std::string& name);
std::vector<std::string> HashMakerNames();

#define QUARIX_CONCAT_INNER(a, b) a##b
#define QUARIX_CONCAT(a, b) QUARIX_CONCAT_INNER(a, b)
// QUARIX_REGISTER_HASH("TMD5", new TMD5())
#define QUARIX_REGISTER_HASH(name, expression)                                                                         \
    static const bool QUARIX_CONCAT(quarixHashMaker, __LINE__) =                                                       \
        RegisterHashMaker(name, [] { return Ref<IHash>(expression); })
